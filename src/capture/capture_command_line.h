// What one run of Capturo is asked to do, read from its command line.
#pragma once

#include <string>
#include <string_view>

namespace t7::capture {

// 1 = desktop, 2 = window, 3 = region; the overlay's kind is mode - 1.
enum class CaptureMode : int { Desktop = 1, Window = 2, Region = 3 };

struct CaptureRequest {
  bool run = false;  // false: end at once, no window
  CaptureMode mode = CaptureMode::Region;
  bool playSound = false;  // "-p"
  bool copyFlag = false;   // "-c", read by nothing
};

// The text after the program's own name (quoted or not) and the blanks that follow it, so a
// path such as "C:\window tools\Capturo.exe" never takes part in the search.
std::u16string_view ArgumentText(std::u16string_view commandLine);

// Case-sensitive substring searches over the whole argument text, not a parse of tokens:
// empty text ends the run; "-t" picks "region", else "window", else "desktop" found anywhere,
// and ends the run when none occurs; without "-t" the mode stays region.
CaptureRequest ParseCaptureArguments(std::u16string_view arguments);

}  // namespace t7::capture
