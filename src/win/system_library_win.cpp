#include "win/system_library_win.h"

#include <cwchar>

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
  // The libraries loaded so far, never freed: a later call for one of them finds its handle
  // here instead of asking the loader again. A library that could not be loaded is asked for
  // again next time. Plain storage, so nothing of it is torn down while other threads may
  // still call at the process's end.
  struct Kept {
    const wchar_t* name;
    HMODULE module;
  };
  static SRWLOCK lock = SRWLOCK_INIT;
  static Kept kept[16];
  static size_t count = 0;
  auto find = [&]() -> HMODULE {
    for (size_t i = 0; i < count; ++i) {
      if (_wcsicmp(kept[i].name, library) == 0) return kept[i].module;
    }
    return nullptr;
  };
  AcquireSRWLockShared(&lock);
  HMODULE found = find();
  ReleaseSRWLockShared(&lock);
  if (found) return found;
  AcquireSRWLockExclusive(&lock);
  found = find();
  if (!found) {
    found = LoadFromSystemFolder(library);
    // The callers name their libraries with literals, which live as long as the process.
    if (found && count < sizeof kept / sizeof kept[0]) kept[count++] = {library, found};
  }
  ReleaseSRWLockExclusive(&lock);
  return found;
}

}  // namespace t7::win
