/*
 * Paints an edit's background by answering the reflected colour request with a pattern brush, and
 * corrects its number when the text changes. The background is either cut at once from a given
 * bitmap, or remembered as a skin picture area in backgroundSource and cut at the first colour
 * request. Only the second kind can be dropped and rebuilt, which is how it follows a new layout
 * scale.
 */
#include "controls/bitmap_edit_win.h"

#include <string>

#include "controls/numeric_text.h"
#include "win/text_win.h"

namespace t7 {

bool CBitmapEdit::CreateEdit(HWND owner, int controlId, const RECT& rect, DWORD editStyle) {
  return Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | editStyle, rect, owner,
                controlId);
}

void CBitmapEdit::OnAttached() {
  // Limits what the user can enter; text set by the program is not cut by it.
  SendMessageW(hwnd_, EM_LIMITTEXT, 256, 0);
  MakeFont();
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
  // The window keeps its old frame after a style change until SWP_FRAMECHANGED makes it
  // recalculate; the other flags leave position, size, order and activation alone.
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapEdit::MakeFont() { font = LayoutScale().MakeFont(fontHeight, FW_MEDIUM, nullptr); }

void CBitmapEdit::OnLayoutScaleChanged() {
  // The font of the new scale replaces the old one only once the edit uses it; the text, the
  // selection and the caret stay, as the edit is the same window. The edit takes its margins
  // from the font.
  win::Font old = std::move(font);
  MakeFont();
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  ReleaseBackground();
  Invalidate(true);
}

void CBitmapEdit::SetBackground(Gdiplus::Bitmap* source, int x, int y, int width, int height) {
  // Forgetting the skin area keeps ReleaseBackground from dropping this picture, which could not
  // be taken again.
  backgroundSource = {};
  const RECT area = LayoutScale().Rect(x, y, x + width, y + height);
  backgroundPicture = win::CloneArea(source, area.left, area.top, area.right - area.left,
                                     area.bottom - area.top);
  MakeBrush();
  if (hwnd_ != nullptr) Invalidate(true);
}

void CBitmapEdit::SetBackground(const win::PictureArea& source) {
  // The source is set first, because ReleaseBackground does nothing while it is empty.
  backgroundSource = source;
  ReleaseBackground();
  if (hwnd_ != nullptr) Invalidate(true);
}

void CBitmapEdit::ReleaseBackground() {
  if (!backgroundSource) return;
  backgroundPicture.reset();
  backgroundBrush.Reset();
}

void CBitmapEdit::MakeBrush() {
  win::Bitmap pattern = win::BitmapFromPicture(backgroundPicture.get(), 0xFF000000);
  backgroundBrush.Reset(pattern ? CreatePatternBrush(pattern.Get()) : nullptr);
}

bool CBitmapEdit::OnReflected(win::Reflection kind, UINT, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) {
  if (kind == win::Reflection::CtlColor) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, RGB(88, 95, 103));
    SetBkColor(dc, RGB(88, 95, 103));
    SetBkMode(dc, TRANSPARENT);
    // Built once and kept in the member: the system does not take ownership of the returned brush,
    // so it must outlive this call.
    if (!backgroundBrush && backgroundSource) {
      backgroundPicture = win::CloneArea(backgroundSource);
      MakeBrush();
    }
    result = reinterpret_cast<LRESULT>(backgroundBrush ? backgroundBrush.Get()
                                                       : GetStockObject(BLACK_BRUSH));
    return true;
  }
  if (kind == win::Reflection::Command && HIWORD(wParam) == EN_CHANGE &&
      reinterpret_cast<HWND>(lParam) == hwnd_) {
    OnTextChanged();
    result = 0;
    return true;
  }
  return false;
}

void CBitmapEdit::OnTextChanged() {
  if (GetWindowLongW(hwnd_, GWL_STYLE) & ES_NUMBER) {
    std::optional<int> replacement =
        controls::NumericReplacement(win::Utf16(Text()), lowestNumber, highestNumber);
    // The replacement is a text change of its own and comes back through here.
    if (replacement) SetWindowTextW(hwnd_, std::to_wstring(*replacement).c_str());
  }
  // Posted, so the owner handles it after the edit has finished its own change. A corrected number
  // posts twice, first from the nested change and then from here.
  PostMessageW(Owner(), kEditChangedMessage, reinterpret_cast<WPARAM>(hwnd_), ControlId());
  // The text is drawn transparently, so the background must be repainted to remove the old
  // characters.
  Invalidate(true);
}

}  // namespace t7
