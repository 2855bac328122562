// Program-wide state of the configurator that several windows read.
#pragma once

namespace t7 {

// A modal dialog opened from the main window is up (reset confirmation, program picker).
inline bool mainDialogOpen = false;
// The information dialog is up.
inline bool infoDialogOpen = false;

}  // namespace t7
