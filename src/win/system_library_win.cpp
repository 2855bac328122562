#include "win/system_library_win.h"

namespace t7::win {

namespace {
HMODULE LoadFromSystemFolder(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
}  // namespace

SystemLibrary::SystemLibrary(const wchar_t* name) : module_(LoadFromSystemFolder(name)) {}

SystemLibrary::~SystemLibrary() {
  if (module_) FreeLibrary(module_);
}

HMODULE SystemLibrary::KeptModule(const wchar_t* library) {
  // Never freed: a later call finds the loaded library and only counts one more reference.
  return LoadFromSystemFolder(library);
}

}  // namespace t7::win
