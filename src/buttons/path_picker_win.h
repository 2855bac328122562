// The pickers of the assignment menu's advanced items on Windows: the system's open-file
// dialog and the shell's folder browser.
#pragma once

#include <windows.h>

#include "buttons/path_picker.h"

namespace t7 {

class Win32PathPicker final : public PathPicker {
 public:
  explicit Win32PathPicker(HWND owner) : owner_(owner) {}
  std::optional<std::u16string> PickFile(const FilePickRequest& request) override;
  std::optional<std::u16string> PickFolder() override;

 private:
  HWND owner_;
};

}  // namespace t7
