// Start and end of a program of the framework: common controls, GDI+, the program's folder,
// and the main message loop with the pre-translate walk.
#pragma once

#include <windows.h>

#include <string>

#include "win/gdiplus_win.h"

namespace t7::win {

class Application {
 public:
  // Initialises common controls (standard and bar classes); GDI+ starts when first used.
  explicit Application(HINSTANCE instance);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() = default;  // GDI+ shuts down with the session

  HINSTANCE Instance() const { return instance_; }
  bool GdiplusStarted() const { return GdiplusRunning(); }

  // Runs messages through the pre-translate walk until WM_QUIT; returns its exit code.
  static int Run();

 private:
  HINSTANCE instance_;
  GdiplusOnFirstUse gdiplus_;  // started when something is first drawn with it
};

// Makes the process end at once when its heap is found corrupt, instead of running on with
// it. The first call of each program.
void EndProcessOnHeapCorruption();

// Drive and directory of the program file, with the trailing backslash.
std::wstring ProgramFolder();

}  // namespace t7::win
