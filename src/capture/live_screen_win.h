// The live screen inside a selection, taken once the windows there have painted what the
// overlay, the magnifier and the save bar covered.
#pragma once

#include <windows.h>

#include "capture/draw_util_win.h"

namespace t7::capture {

// Once the overlay, the magnifier and the save bar are gone, the windows under the selection
// still have to paint what they covered (without a compositor the screen shows the overlay's
// last picture, or nothing, until they do). They are asked to paint the area now; then,
// bounded, the wait goes on until none has a paint pending and the screen there holds still.
void LetScreenSettle(const Rect& selection);

// A copy of the screen inside `selection` (parts off the screen as the screen DC gives them),
// taken after LetScreenSettle; nullptr on a failure.
HBITMAP CopyLiveScreen(const Rect& selection, const CDrawUtil& draw);

}  // namespace t7::capture
