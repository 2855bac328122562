// The system's file-save dialog with the four picture formats: the Vista-style one, and the
// classic one when that cannot be created or shown.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>

namespace t7::capture {

struct SaveChoice {
  std::wstring path;    // full path as the dialog returns it, without any added extension
  int filterIndex = 1;  // 1-based
};

struct SaveDialogRequest {
  std::wstring folder;  // where the dialog opens; empty: the platform's choice
  std::wstring name;    // the file name it shows
  int filterIndex = 1;
};

enum class DialogOutcome { Chosen, Cancelled, Failed };

struct SaveDialogResult {
  DialogOutcome outcome = DialogOutcome::Failed;
  SaveChoice choice;  // for Chosen
};

// Makes the Vista-style dialog object; the system's unless a test hands in its own.
using CreateSaveDialogObject = HRESULT (*)(IFileSaveDialog** dialog);
HRESULT CreateSystemSaveDialog(IFileSaveDialog** dialog);

// Modal over `owner`; asks about overwriting the path as typed. A dialog that cannot be created
// or shown (not a cancel by the user) gives way to the classic dialog; Failed only when that
// one fails as well.
SaveDialogResult ShowSaveFileDialog(HWND owner, const SaveDialogRequest& request,
                                    CreateSaveDialogObject create = CreateSystemSaveDialog);

// The folder part of a full path ("C:\a\b.png" gives "C:\a"), empty when there is none.
std::wstring FolderOf(const std::wstring& path);
// The part after the last separator.
std::wstring FileNameOf(const std::wstring& path);

}  // namespace t7::capture
