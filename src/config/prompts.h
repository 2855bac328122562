// What the configuration model shows the user, reached through an interface so that the core
// stays free of windows: message boxes and the skinned information dialog.
#pragma once

#include <string_view>

namespace t7 {

// The window that owns a prompt (an HWND in the program); nullptr for none.
using OwnerWindow = const void*;

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A message box with an OK button.
  virtual void ShowMessage(OwnerWindow owner, std::u16string_view title, std::u16string_view text) = 0;
  // The information dialog: one OK button, or OK and Cancel. True when OK was chosen.
  virtual bool ShowInformation(OwnerWindow owner, std::u16string_view text, bool withCancel) = 0;
};

}  // namespace t7
