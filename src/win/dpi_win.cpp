/*
 * Finds the scale of a window or of the system and maps shapes given for 96 DPI to it. The search
 * falls back step by step, from the window to the system and then to the screen's device context.
 * Shapes are mapped point by point or, for regions, rectangle by rectangle.
 */
#include "win/dpi_win.h"

namespace t7::win {

namespace {

// GetDpiForWindow and GetDpiForSystem came with Windows 10 (1607), looked up once; older
// systems answer through the screen's device context.
template <class Fn>
Fn User32Call(const char* name) {
  // Finding the functions by name lets the program start on systems that lack them.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();

int ScreenDpi() {
  ClientDC screen(nullptr);
  return screen.Get() ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
}

}  // namespace

DpiScale DpiScale::ForWindow(HWND hwnd) {
  static const auto call = User32Call<GetDpiForWindowFn>("GetDpiForWindow");
  if (call != nullptr && hwnd != nullptr) {
    // 0 is the answer for an invalid window; the system's value is used then.
    if (const UINT dpi = call(hwnd); dpi > 0) return DpiScale(static_cast<int>(dpi));
  }
  return ForSystem();
}

DpiScale DpiScale::ForSystem() {
  static const auto call = User32Call<GetDpiForSystemFn>("GetDpiForSystem");
  if (call != nullptr) {
    if (const UINT dpi = call(); dpi > 0) return DpiScale(static_cast<int>(dpi));
  }
  return DpiScale(ScreenDpi());
}

std::vector<POINT> DpiScale::Polygon(const POINT* points96, size_t count) const {
  std::vector<POINT> points;
  points.reserve(count);
  for (size_t i = 0; i < count; ++i) points.push_back(Point(points96[i]));
  return points;
}

Region DpiScale::PolygonRegion(const POINT* points96, size_t count, int fillMode) const {
  if (count == 0) return Region();
  const std::vector<POINT> points = Polygon(points96, count);
  return Region(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode));
}

Region DpiScale::MapRegion(HRGN region96) const {
  if (region96 == nullptr) return Region();
  // Without a buffer the call returns the size needed; the second call fills the buffer.
  const DWORD bytes = GetRegionData(region96, 0, nullptr);
  if (bytes < sizeof(RGNDATAHEADER)) return Region();
  std::vector<BYTE> buffer(bytes);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(region96, bytes, data) != bytes) return Region();
  auto* rects = reinterpret_cast<RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) rects[i] = Rect(rects[i]);
  // The bounds must be scaled along with the rectangles they enclose.
  data->rdh.rcBound = Rect(data->rdh.rcBound);
  // No transform is passed, since the data is already scaled.
  return Region(ExtCreateRegion(nullptr, bytes, data));
}

}  // namespace t7::win
