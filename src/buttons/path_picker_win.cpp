#include "buttons/path_picker_win.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "capture/save_format.h"
#include "win/system_library_win.h"
#include "win/text_win.h"

namespace t7 {

namespace {

// COM and the shell's folder functions, loaded when a picker first opens (the tray program
// maps neither COM nor its libraries). A picker that finds one missing does not open.
template <class Function>
Function Com(const char* name) {
  return win::SystemLibrary::Kept<Function>(L"ole32.dll", name);
}
template <class Function>
Function Shell(const char* name) {
  return win::SystemLibrary::Kept<Function>(L"shell32.dll", name);
}

void FreeTaskMemory(void* memory) {
  if (auto free = Com<void(WINAPI*)(LPVOID)>("CoTaskMemFree")) free(memory);
}

template <typename T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
};

// COM for the dialog's lifetime, balanced whether or not the thread had it already.
struct ComApartment {
  HRESULT hr = E_NOTIMPL;
  ComApartment() {
    if (auto start = Com<HRESULT(WINAPI*)(LPVOID, DWORD)>("CoInitializeEx")) {
      hr = start(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    }
  }
  ~ComApartment() {
    auto end = Com<void(WINAPI*)()>("CoUninitialize");
    if (SUCCEEDED(hr) && end) end();
  }
};

}  // namespace

std::optional<std::u16string> Win32PathPicker::PickFile(const FilePickRequest& request) {
  ComApartment com;
  ComPtr<IFileOpenDialog> dialog;
  using CreateFn = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  auto create = Com<CreateFn>("CoCreateInstance");
  if (!create || FAILED(create(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog.p)))) {
    return std::nullopt;
  }
  std::vector<std::wstring> texts;
  for (const capture::FileFilter& f : capture::SplitFilterString(request.filter)) {
    texts.push_back(win::Wide(f.name));
    texts.push_back(win::Wide(f.pattern));
  }
  std::vector<COMDLG_FILTERSPEC> types;
  for (size_t i = 0; i + 1 < texts.size(); i += 2) types.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  if (!types.empty()) dialog.p->SetFileTypes(static_cast<UINT>(types.size()), types.data());

  std::u16string_view extension = request.defaultExtension;
  if (!extension.empty() && extension.front() == u'.') extension.remove_prefix(1);
  dialog.p->SetDefaultExtension(win::Wide(extension).c_str());
  dialog.p->SetFileName(win::Wide(request.initialName).c_str());
  ComPtr<IShellItem> start;
  auto itemFromPath =
      Shell<HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**)>("SHCreateItemFromParsingName");
  if (itemFromPath && SUCCEEDED(itemFromPath(win::Wide(request.startFolder).c_str(), nullptr,
                                             IID_IShellItem, reinterpret_cast<void**>(&start.p)))) {
    dialog.p->SetFolder(start.p);
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.p->GetOptions(&options);
  dialog.p->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);

  if (FAILED(dialog.p->Show(owner_))) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog.p->GetResult(&item.p))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(item.p->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
  std::u16string chosen = win::Utf16(path);
  FreeTaskMemory(path);
  return chosen;
}

std::optional<std::u16string> Win32PathPicker::PickFolder() {
  auto browse = Shell<PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW)>("SHBrowseForFolderW");
  auto nameOf = Shell<HRESULT(WINAPI*)(PCIDLIST_ABSOLUTE, SIGDN, PWSTR*)>("SHGetNameFromIDList");
  if (!browse || !nameOf) return std::nullopt;
  ComApartment com;
  // Owned by the main window, so that the window waits for it like for any other dialog.
  BROWSEINFOW info{};
  info.hwndOwner = owner_;
  info.ulFlags = BIF_RETURNONLYFSDIRS;  // OK only on a folder that has a path
  PIDLIST_ABSOLUTE folder = browse(&info);
  if (!folder) return std::nullopt;
  // The whole path, however long: one too long for the slot is refused where it is chosen,
  // not dropped here.
  PWSTR path = nullptr;
  const bool ok = SUCCEEDED(nameOf(folder, SIGDN_FILESYSPATH, &path)) && path;
  FreeTaskMemory(folder);
  if (!ok) return std::nullopt;
  std::u16string chosen = win::Utf16(path);
  FreeTaskMemory(path);
  return chosen;
}

}  // namespace t7
