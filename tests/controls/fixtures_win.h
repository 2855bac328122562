// What the Windows tests of the controls and the gallery share: a host window that records
// what reaches it, a bounded message pump, pictures made in memory, and a read-back of what
// a control draws.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win/application_win.h"
#include "win/gdi_win.h"
#include "win/gdiplus_win.h"
#include "win/window_win.h"

namespace t7::fixtures {

// Common controls and GDI+ for the whole test program.
win::Application& App();

// Runs messages through the pre-translate walk until `done` or `timeoutMs` passed.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000);
// Runs the messages that are already waiting.
void PumpPending();

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window of the framework that records the messages it is told to watch, plus
// every WM_COMMAND and WM_LBUTTONDOWN.
class Host : public win::Window {
 public:
  bool Open(const wchar_t* title, int x, int y, int width, int height,
            DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  std::vector<UINT> watched;
  std::vector<Received> received;
  size_t Count(UINT message) const;
  void Clear() { received.clear(); }
  HBRUSH background = nullptr;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// A device-dependent bitmap of one colour.
win::Bitmap SolidBitmap(int width, int height, COLORREF colour);
// A 32-bit picture of one colour (alpha 255).
win::Picture SolidPicture(int width, int height, COLORREF colour);
// A round thumb on a transparent square.
win::Picture RoundThumb(int size, COLORREF colour);

// What a window draws of its client area when asked to print it (WM_PRINTCLIENT).
class Rendering {
 public:
  explicit Rendering(HWND window);
  COLORREF At(int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// A fresh folder under the temporary folder, with a trailing backslash.
std::wstring TemporaryFolder(const wchar_t* name);
bool MakeFolders(const std::wstring& path);

// Moves the pointer to a client point of `window` and presses and/or releases the left button.
void PointerTo(HWND window, POINT client);
void PointerButton(bool down);
// Puts the pointer in the screen's far corner, away from every test window.
void ParkPointer();

}  // namespace t7::fixtures
