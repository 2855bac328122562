/*
 * Asks the user where to save a file. ShowSaveFileDialog tries the IFileSaveDialog first and turns
 * to GetSaveFileNameW only when that attempt ends as Failed, so a cancel does not bring up a
 * second dialog. Both paths take their file types from FilterTexts and fill a SaveDialogResult
 * whose outcome starts as Failed, so an early return needs no further work to report a failure.
 * FolderOf and FileNameOf split a path at its last separator.
 */
#include "capture/file_save_dialog_win.h"

#include <commdlg.h>

#include <algorithm>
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

// Flattens the filters to name, pattern, name, pattern: two filters give four strings, and callers
// rely on that order.
std::vector<std::wstring> FilterTexts() {
  std::vector<std::wstring> texts;
  for (const FileFilter& f : SplitFilterString(kSaveFilter)) {
    texts.emplace_back(f.name.begin(), f.name.end());
    texts.emplace_back(f.pattern.begin(), f.pattern.end());
  }
  return texts;
}

SaveDialogResult ShowVistaDialog(HWND owner, const SaveDialogRequest& request,
                                 CreateSaveDialogObject create) {
  SaveDialogResult result;
  ComRelease<IFileSaveDialog> dialog;
  if (FAILED(create(&dialog.p)) || !dialog.p) return result;

  // The specs below hold pointers into these strings, so texts is complete before the first
  // pointer is taken and lives until the dialog has closed.
  std::vector<std::wstring> texts = FilterTexts();
  std::vector<COMDLG_FILTERSPEC> fileTypes;
  for (size_t i = 0; i + 1 < texts.size(); i += 2)
    fileTypes.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  dialog.p->SetFileTypes(static_cast<UINT>(fileTypes.size()), fileTypes.data());
  dialog.p->SetFileTypeIndex(static_cast<UINT>(request.filterIndex));
  dialog.p->SetFileName(request.name.c_str());
  if (!request.folder.empty()) {
    ComRelease<IShellItem> folder;
    if (SUCCEEDED(SHCreateItemFromParsingName(request.folder.c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(&folder.p))))
      dialog.p->SetFolder(folder.p);
  }
  // The flags are added to the dialog's own defaults. FOS_FORCEFILESYSTEM limits the choice to
  // items with a file system path, which SIGDN_FILESYSPATH asks for below.
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.p->GetOptions(&options);
  dialog.p->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM);

  HRESULT shown = dialog.p->Show(owner);
  // Show reports a cancel as a failure code, so it is tested before FAILED; otherwise a cancel
  // would open the classic dialog.
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
    result.outcome = DialogOutcome::Cancelled;
    return result;
  }
  if (FAILED(shown)) return result;
  ComRelease<IShellItem> item;
  if (FAILED(dialog.p->GetResult(&item.p))) return result;
  PWSTR path = nullptr;
  if (FAILED(item.p->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return result;
  result.choice.path = path;
  // GetDisplayName allocated the string for the caller; the result holds its own copy by now.
  CoTaskMemFree(path);
  UINT index = 1;
  if (SUCCEEDED(dialog.p->GetFileTypeIndex(&index))) result.choice.filterIndex = static_cast<int>(index);
  result.outcome = DialogOutcome::Chosen;
  return result;
}

SaveDialogResult ShowClassicDialog(HWND owner, const SaveDialogRequest& request) {
  // Names and patterns separated by NULs; the classic dialog matches a pattern as it stands,
  // so the blank after each one goes.
  std::wstring filter;
  for (std::wstring text : FilterTexts()) {
    while (!text.empty() && text.back() == L' ') text.pop_back();
    // Each text gets one NUL, and the terminator of c_str() adds the second one that ends the
    // list: "A", "*.x" becomes A, NUL, *.x, NUL, NUL.
    filter += text;
    filter.push_back(L'\0');
  }
  std::vector<wchar_t> file(32768, L'\0');
  // At most 32767 characters are copied, so the last element stays NUL however long the name is.
  request.name.copy(file.data(), std::min(request.name.size(), file.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = request.folder.empty() ? nullptr : request.folder.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  SaveDialogResult result;
  if (GetSaveFileNameW(&ofn)) {
    result.outcome = DialogOutcome::Chosen;
    result.choice.path = file.data();
    result.choice.filterIndex = static_cast<int>(ofn.nFilterIndex);
  } else {
    // GetSaveFileNameW returns FALSE for a cancel and for an error alike; an extended error of 0
    // means the user cancelled.
    result.outcome = CommDlgExtendedError() == 0 ? DialogOutcome::Cancelled : DialogOutcome::Failed;
  }
  return result;
}

}  // namespace

// COM must be initialised on the calling thread; otherwise this fails and ShowSaveFileDialog goes
// on to the classic dialog.
HRESULT CreateSystemSaveDialog(IFileSaveDialog** dialog) {
  return CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                          reinterpret_cast<void**>(dialog));
}

SaveDialogResult ShowSaveFileDialog(HWND owner, const SaveDialogRequest& request,
                                    CreateSaveDialogObject create) {
  SaveDialogResult result = ShowVistaDialog(owner, request, create);
  if (result.outcome != DialogOutcome::Failed) return result;
  return ShowClassicDialog(owner, request);
}

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::wstring();
  // A drive's root keeps its separator: "C:\shot" lies in "C:\", not in "C:".
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::wstring FileNameOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace t7::capture
