// The system's file-save dialog with the four picture formats.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace t7::capture {

struct SaveChoice {
  std::wstring path;    // full path as the dialog returns it, without any added extension
  int filterIndex = 1;  // 1-based
};

// Modal over `owner`; asks about overwriting the path as typed. nullopt when cancelled.
std::optional<SaveChoice> ShowSaveFileDialog(HWND owner, const std::wstring& initialName,
                                             int filterIndex);

}  // namespace t7::capture
