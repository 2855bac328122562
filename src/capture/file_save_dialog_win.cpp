#include "capture/file_save_dialog_win.h"

#include <shobjidl.h>

#include <vector>

#include "capture/save_format.h"

namespace t7::capture {

namespace {

template <typename T>
struct ComRelease {
  T* p = nullptr;
  ~ComRelease() {
    if (p) p->Release();
  }
};

}  // namespace

std::optional<SaveChoice> ShowSaveFileDialog(HWND owner, const std::wstring& initialName,
                                             int filterIndex) {
  ComRelease<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileSaveDialog, reinterpret_cast<void**>(&dialog.p))))
    return std::nullopt;

  std::vector<std::wstring> texts;
  for (const FileFilter& f : SplitFilterString(kSaveFilter)) {
    texts.emplace_back(f.name.begin(), f.name.end());
    texts.emplace_back(f.pattern.begin(), f.pattern.end());
  }
  std::vector<COMDLG_FILTERSPEC> fileTypes;
  for (size_t i = 0; i + 1 < texts.size(); i += 2)
    fileTypes.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  dialog.p->SetFileTypes(static_cast<UINT>(fileTypes.size()), fileTypes.data());
  dialog.p->SetFileTypeIndex(static_cast<UINT>(filterIndex));
  dialog.p->SetFileName(initialName.c_str());
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.p->GetOptions(&options);
  dialog.p->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM);

  if (FAILED(dialog.p->Show(owner))) return std::nullopt;
  ComRelease<IShellItem> item;
  if (FAILED(dialog.p->GetResult(&item.p))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(item.p->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
  SaveChoice choice;
  choice.path = path;
  CoTaskMemFree(path);
  UINT index = 1;
  if (SUCCEEDED(dialog.p->GetFileTypeIndex(&index))) choice.filterIndex = static_cast<int>(index);
  return choice;
}

}  // namespace t7::capture
