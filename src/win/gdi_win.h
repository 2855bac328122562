// One owner for every GDI handle: objects, device contexts, selections.
#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

namespace t7::win {

// The description of a top-down 32-bit picture of w x h pixels (BI_RGB).
inline BITMAPINFO TopDown32BitInfo(int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// GDI objects and memory DCs the owners below hold now: a count that only grows is a leak.
inline std::atomic<long> liveGdiOwners{0};

// A GDI object (bitmap, font, brush, pen, region) deleted with its owner.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) { Reset(handle); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept { Reset(other.Release()); }
  GdiObject& operator=(GdiObject&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~GdiObject() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(Handle handle = nullptr) {
    if (handle_ == handle) return;
    if (handle_ != nullptr) {
      DeleteObject(handle_);
      --liveGdiOwners;
    }
    handle_ = handle;
    if (handle_ != nullptr) ++liveGdiOwners;
  }
  Handle Release() {
    if (handle_ != nullptr) --liveGdiOwners;
    return std::exchange(handle_, nullptr);
  }

 private:
  Handle handle_ = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Region = GdiObject<HRGN>;

// A memory DC compatible with another DC (the screen when null).
class MemoryDC {
 public:
  explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {
    if (dc_ != nullptr) ++liveGdiOwners;
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (dc_ != nullptr) {
      DeleteDC(dc_);
      --liveGdiOwners;
    }
  }
  HDC Get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};

// The DC of a window's client area (GetDC / ReleaseDC).
class ClientDC {
 public:
  explicit ClientDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ClientDC(const ClientDC&) = delete;
  ClientDC& operator=(const ClientDC&) = delete;
  ~ClientDC() {
    if (dc_ != nullptr) ReleaseDC(hwnd_, dc_);
  }
  HDC Get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// BeginPaint / EndPaint for WM_PAINT.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  ~PaintDC() { EndPaint(hwnd_, &paint_); }
  HDC Get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back at the end of the scope.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A font of the skins: height in pixels, weight, FF_SWISS, default character set.
inline Font MakeFont(int height, int weight, const wchar_t* face) {
  return Font(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, face));
}

// A bitmap compatible with `dc` holding the area (left, top, width, height) of `source`,
// copied unscaled; empty when there is no source.
Bitmap CutBitmap(HDC dc, HBITMAP source, int left, int top, int width, int height);

// A bitmap resource of the program as a DIB section; empty when the program has none.
inline Bitmap LoadBitmapResource(int number) {
  return Bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number),
                                                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

// The size of a bitmap; `fallback` when there is none.
inline SIZE BitmapSize(HBITMAP bitmap, SIZE fallback) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return fallback;
  return {info.bmWidth, info.bmHeight};
}

}  // namespace t7::win
