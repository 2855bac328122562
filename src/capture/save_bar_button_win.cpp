/*
 * Subclasses a standard owner-drawn button to add a hover look and flicker-free drawing. Create
 * stores the object as a window property, through which SubclassProc finds it again for each
 * message. Mouse messages change the hover flag and invalidate the window; the owner then passes
 * its WM_DRAWITEM to Draw, which composes picture and caption off screen. CutPictures supplies the
 * pictures, which this object owns and deletes.
 */
#include "capture/save_bar_button_win.h"

namespace t7::capture {

namespace {

constexpr wchar_t kSelfProperty[] = L"T7SaveBarButton";

// The piece is made compatible with `reference` and not with the new memory DC, because a fresh
// memory DC holds a monochrome bitmap and would give a monochrome piece. The caller owns the
// result.
HBITMAP CutPiece(HBITMAP source, const RECT& rect, HDC reference) {
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  HBITMAP piece = CreateCompatibleBitmap(reference, w, h);
  HDC from = CreateCompatibleDC(reference);
  HDC to = CreateCompatibleDC(reference);
  HGDIOBJ oldFrom = SelectObject(from, source);
  HGDIOBJ oldTo = SelectObject(to, piece);
  BitBlt(to, 0, 0, w, h, from, rect.left, rect.top, SRCCOPY);
  // Both bitmaps must be out of their DCs before these are deleted: a bitmap can be selected into
  // only one DC at a time, and Draw selects the piece again later.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return piece;
}

// Takes ownership of `picture` and frees the one it replaces, so pictures can be cut again without
// leaking.
void Replace(HBITMAP& slot, HBITMAP picture) {
  if (slot) DeleteObject(slot);
  slot = picture;
}

}  // namespace

SaveBarButton::~SaveBarButton() {
  if (hwnd_) {
    RemovePropW(hwnd_, kSelfProperty);
    // Restores the button's own procedure, so that the window no longer calls into this object.
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProc_));
  }
  for (HBITMAP b : {normal_, hover_, pressed_})
    if (b) DeleteObject(b);
}

bool SaveBarButton::Create(HWND parent, const RECT& rect) {
  hwnd_ = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) return false;
  // The property is set before the procedure is swapped, since SubclassProc can do nothing but
  // default handling without it.
  SetPropW(hwnd_, kSelfProperty, this);
  buttonProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  return true;
}

void SaveBarButton::CutPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, const RECT& rect) {
  HDC reference = GetDC(hwnd_);
  if (normal) Replace(normal_, CutPiece(normal, rect, reference));
  if (hover) Replace(hover_, CutPiece(hover, rect, reference));
  if (pressed) Replace(pressed_, CutPiece(pressed, rect, reference));
  ReleaseDC(hwnd_, reference);
  LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  SetWindowLongW(hwnd_, GWL_STYLE, style & ~(WS_BORDER | WS_TABSTOP));
}

void SaveBarButton::SetText(const std::wstring& caption) {
  caption_ = caption;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SaveBarButton::SetHover(bool hover) {
  // WM_MOUSEMOVE calls this on each move, so an unchanged state must not cause a repaint.
  if (hovering_ == hover) return;
  hovering_ = hover;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SaveBarButton::Draw(const DRAWITEMSTRUCT& item) {
  HBITMAP picture = normal_;
  COLORREF colour = normalTextColour;
  // Pressed wins over hover, as the pointer is normally over the button while it is pressed.
  if (item.itemState & ODS_SELECTED) {
    picture = pressed_;
    colour = pressedTextColour;
  } else if (hovering_) {
    picture = hover_;
    colour = hoverTextColour;
  }
  RECT client;
  GetClientRect(hwnd_, &client);
  int w = client.right, h = client.bottom;
  // All drawing goes to a memory bitmap and reaches the screen in a single copy, so no half-drawn
  // state shows.
  HDC memory = CreateCompatibleDC(item.hDC);
  HBITMAP canvas = CreateCompatibleBitmap(item.hDC, w, h);
  HGDIOBJ oldCanvas = SelectObject(memory, canvas);
  if (picture) {
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  } else {
    FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  if (!caption_.empty()) {
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, colour);
    HFONT font = CreateFontW(14, 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FF_SWISS, L"Arial");
    HGDIOBJ oldFont = SelectObject(memory, font);
    SIZE extent{};
    GetTextExtentPoint32W(memory, caption_.c_str(), static_cast<int>(caption_.size()), &extent);
    // DT_SINGLELINE without DT_VCENTER puts the text at the top of the rectangle, so the top is
    // worked out here: with a height of 30 and text 14 high it is 15 - 7 = 8.
    RECT text{client.left + 8, h / 2 - extent.cy / 2, client.right - 5, client.bottom};
    // The caption moves one pixel right and down with the pressed look.
    if (colour == pressedTextColour) OffsetRect(&text, 1, 1);
    DrawTextW(memory, caption_.c_str(), static_cast<int>(caption_.size()), &text,
              DT_CENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
    SelectObject(memory, oldFont);
    DeleteObject(font);
  }
  BitBlt(item.hDC, 0, 0, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldCanvas);
  DeleteObject(canvas);
  DeleteDC(memory);
}

LRESULT CALLBACK SaveBarButton::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<SaveBarButton*>(GetPropW(hwnd, kSelfProperty));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_MOUSEMOVE:
      // Pressing outside and moving on with the button held gives no hover look.
      if (!(wp & MK_LBUTTON) || self->hovering_) {
        // Windows sends WM_MOUSELEAVE only on request and drops the request once it is delivered,
        // so it is renewed on moves.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        self->SetHover(true);
      }
      break;
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
      self->SetHover(false);
      break;
    case WM_ERASEBKGND:
      // Draw covers the whole client area, so erasing first would only add flicker.
      return TRUE;
  }
  // The button's own procedure still sees mouse and focus messages; without them it would not
  // produce clicks.
  return CallWindowProcW(self->buttonProc_, hwnd, msg, wp, lp);
}

}  // namespace t7::capture
