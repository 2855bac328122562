/*
 * Supplies the window tests with a shared application object, message pumping, a recording host
 * window, in-memory pictures, drawing read-back and real pointer input. A test opens a Host, which
 * starts the application and parks the pointer before creating its window, then acts on controls
 * and pumps the queue so that posted messages arrive before results are checked. Messages passing
 * through the host's handler are recorded first and handled afterwards. Pointer functions act on
 * the real system cursor, so a position must be set before a button is pressed.
 */
#include "fixtures_win.h"

#include <shlobj.h>

namespace t7::fixtures {

win::Application& App() {
  // Built on the first call and kept until the process ends, so tests may call this in any order
  // and as often as they like.
  static win::Application app(GetModuleHandleW(nullptr));
  return app;
}

void PumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A message the walk consumes is neither translated nor dispatched, as in a real message loop.
    if (!win::PreTranslateChain(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    PumpPending();
    if (done()) return true;
    // Checked after the pump and the condition, so even a timeout of 0 gives one full pass. The
    // unsigned subtraction stays right when the tick count wraps around.
    if (GetTickCount() - start > timeoutMs) return false;
    // Sleeps until input arrives, but 10 ms at most, so a condition that changes without any
    // message is still noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool Host::Open(const wchar_t* title, int x, int y, int width, int height, DWORD style) {
  App();
  ParkPointer();
  // Shown without activation: under Wine without a window manager an activated window
  // takes two seconds to go away, so only the tests that need an active window activate.
  if (!CreateOwnClass(title, style & ~WS_VISIBLE, RECT{x, y, x + width, y + height}, nullptr, 0)) {
    return false;
  }
  if (style & WS_VISIBLE) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  return true;
}

size_t Host::Count(UINT message) const {
  size_t count = 0;
  for (const Received& r : received) count += r.message == message;
  return count;
}

bool Host::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  bool watch = message == WM_COMMAND || message == WM_LBUTTONDOWN;
  for (UINT w : watched) watch = watch || w == message;
  // Recorded before any handling, so a message is counted whether or not the base class consumes
  // it.
  if (watch) received.push_back({message, wParam, lParam});
  if (message == WM_ERASEBKGND && background != nullptr) {
    RECT client = ClientRect();
    FillRect(reinterpret_cast<HDC>(wParam), &client, background);
    result = TRUE;
    return true;
  }
  return Window::OnMessage(message, wParam, lParam, result);
}

win::Bitmap SolidBitmap(int width, int height, COLORREF colour) {
  win::ClientDC screen(nullptr);
  win::Bitmap bitmap(CreateCompatibleBitmap(screen, width, height));
  win::MemoryDC dc(screen);
  win::Selection selection(dc, bitmap.Get());
  win::Brush brush(CreateSolidBrush(colour));
  RECT all{0, 0, width, height};
  FillRect(dc, &all, brush.Get());
  return bitmap;
}

win::Picture SolidPicture(int width, int height, COLORREF colour) {
  win::Picture picture(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
  Gdiplus::Graphics graphics(picture.get());
  graphics.Clear(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  return picture;
}

win::Picture RoundThumb(int size, COLORREF colour) {
  win::Picture picture(new Gdiplus::Bitmap(size, size, PixelFormat32bppARGB));
  Gdiplus::Graphics graphics(picture.get());
  graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
  Gdiplus::SolidBrush brush(
      Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  graphics.FillEllipse(&brush, 0, 0, size, size);
  return picture;
}

Rendering::Rendering(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  width_ = client.right;
  height_ = client.bottom;
  BITMAPINFO info = t7::win::TopDown32BitInfo(width_, height_);
  void* bits = nullptr;
  win::ClientDC screen(nullptr);
  win::Bitmap dib(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  win::MemoryDC dc(screen);
  win::Selection selection(dc, dib.Get());
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
  // GDI may batch drawing calls; the section's memory can be read only once they have been carried
  // out.
  GdiFlush();
  const auto* source = static_cast<const uint32_t*>(bits);
  // At 32 bits a pixel the rows have no padding, so row y starts at y * width_ in the copy.
  pixels_.assign(source, source + static_cast<size_t>(width_) * height_);
}

COLORREF Rendering::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
  // The section stores red in the high colour byte while COLORREF stores it in the low one:
  // 0x00158BB9 becomes RGB(21, 139, 185).
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

std::wstring TemporaryFolder(const wchar_t* name) {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  // The process id keeps test programs running side by side apart: t7_list in process 1234 gives a
  // folder named t7_list_1234.
  std::wstring folder = std::wstring(base) + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  MakeFolders(folder);
  return folder;
}

bool MakeFolders(const std::wstring& path) {
  int rc = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  // A folder that is already there counts as success, so a repeated call does no harm.
  return rc == ERROR_SUCCESS || rc == ERROR_ALREADY_EXISTS || rc == ERROR_FILE_EXISTS;
}

void PointerTo(HWND window, POINT client) {
  ClientToScreen(window, &client);
  SetCursorPos(client.x, client.y);
}

void ParkPointer() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
}

void PointerButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof(input));
}

}  // namespace t7::fixtures
