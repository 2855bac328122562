#include "buttons/path_picker_win.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "capture/save_format.h"
#include "win/text_win.h"

namespace t7 {

namespace {

template <typename T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
};

// COM for the dialog's lifetime, balanced whether or not the thread had it already.
struct ComApartment {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~ComApartment() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

}  // namespace

std::optional<std::u16string> Win32PathPicker::PickFile(const FilePickRequest& request) {
  ComApartment com;
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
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
  if (SUCCEEDED(SHCreateItemFromParsingName(win::Wide(request.startFolder).c_str(), nullptr,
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
  CoTaskMemFree(path);
  return chosen;
}

std::optional<std::u16string> Win32PathPicker::PickFolder() {
  ComApartment com;
  // Owned by the main window, so that the window waits for it like for any other dialog.
  BROWSEINFOW info{};
  info.hwndOwner = owner_;
  info.ulFlags = BIF_RETURNONLYFSDIRS;  // OK only on a folder that has a path
  PIDLIST_ABSOLUTE folder = SHBrowseForFolderW(&info);
  if (!folder) return std::nullopt;
  // The whole path, however long: one too long for the slot is refused where it is chosen,
  // not dropped here.
  PWSTR path = nullptr;
  const bool ok = SUCCEEDED(SHGetNameFromIDList(folder, SIGDN_FILESYSPATH, &path)) && path;
  CoTaskMemFree(folder);
  if (!ok) return std::nullopt;
  std::u16string chosen = win::Utf16(path);
  CoTaskMemFree(path);
  return chosen;
}

}  // namespace t7
