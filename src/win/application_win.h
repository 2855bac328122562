// Start and end of a program of the framework: common controls on first use, GDI+, the program's folder,
// and the main message loop with the pre-translate walk.
#pragma once

#include <windows.h>

#include <string>

#include "win/gdiplus_win.h"

namespace t7::win {

class Application {
 public:
  // GDI+ starts when first used, the common controls with UseCommonControls.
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

// Loads the common controls (the version the program's manifest names) and registers their
// standard and bar classes, once; before the first control of the library is made. A program
// waiting in the tray with no control maps none of them.
void UseCommonControls();

// Makes the process end at once when its heap is found corrupt, instead of running on with
// it. The first call of each program.
void EndProcessOnHeapCorruption();

// Drive and directory of the program file, with the trailing backslash.
std::wstring ProgramFolder();

}  // namespace t7::win
