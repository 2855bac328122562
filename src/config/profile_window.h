// What the profile handling needs of the main window, and the profile upload that a switch
// runs when it is asked to send the new profile to the mouse.
#pragma once

#include <cstddef>
#include <string_view>

#include "config/prompts.h"

namespace t7 {

class ProfileWindow {
 public:
  virtual ~ProfileWindow() = default;
  // Owner of the prompts shown while loading profiles.
  virtual OwnerWindow Owner() const = 0;
  // Shows the profile button `index` (0..4) as the only selected one and remembers it.
  virtual void MarkActiveProfile(size_t index) = 0;
  virtual void ShowAutoSwitchToggle(bool on) = 0;
  // The label with the program tied to the profile, visible only while the toggle is on.
  virtual void ShowAutoSwitchProgram(std::u16string_view programName, bool visible) = 0;
  // Redraws every page from the active profile.
  virtual void Refresh() = 0;
};

class ProfileUpload {
 public:
  virtual ~ProfileUpload() = default;
  // Writes the active profile into the mouse, then stores the table and the profile.
  virtual void ApplyProfile(bool withProgressWindow) = 0;
};

}  // namespace t7
