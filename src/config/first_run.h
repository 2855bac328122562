// Start-up care of the program key: it exists and holds a binary "FirstRun" value.
#pragma once

#include "base/settings_store.h"

namespace t7 {

// Creates the key when missing. "FirstRun" = 01 00 00 00 is written when the key was just
// created or the value is missing or not binary; a binary value of any content stays.
// Every failure is silent.
void EnsureFirstRun(SettingsStore& store);

}  // namespace t7
