// Libraries of the system that serve single commands (the file dialogs, sounds, the folder
// picker, the device list): loaded from the system folder when a command first needs them
// instead of with the program, so that the program waiting in the tray does not map them.
#pragma once

#include <windows.h>

namespace t7::win {

// A library of the system folder (LoadLibraryExW with LOAD_LIBRARY_SEARCH_SYSTEM32).
// `Kept` loads it on the first call for a name and keeps it for the life of the process;
// the object form loads it for its own lifetime.
class SystemLibrary {
 public:
  explicit SystemLibrary(const wchar_t* name);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;
  ~SystemLibrary();

  explicit operator bool() const { return module_ != nullptr; }
  // An export of the library; null when the library or the export is missing.
  template <class Function>
  Function Find(const char* name) const {
    return Export<Function>(module_, name);
  }

  // The export `name` of the kept library `library`, loading it on the first call.
  template <class Function>
  static Function Kept(const wchar_t* library, const char* name) {
    return Export<Function>(KeptModule(library), name);
  }

 private:
  template <class Function>
  static Function Export(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  static HMODULE KeptModule(const wchar_t* library);
  HMODULE module_;
};

}  // namespace t7::win
