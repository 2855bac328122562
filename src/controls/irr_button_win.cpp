/*
 * Runs an owner-drawn button whose window region, hit test and clipping all come from one shape.
 * The shape and its box are kept in owner coordinates at 96 DPI; a second region is derived from
 * them at the layout scale, moved to the button's origin, and derived again when the scale
 * changes. Moves set the hover state and the capture, a press posts the click at once, and the
 * release only ends the press. Drawing copies the part of the owner's picture under the button,
 * adds the caption and clips to the shape.
 */
#include "controls/irr_button_win.h"

#include <windowsx.h>

#include <algorithm>

#include "controls/accessible_name_win.h"
#include "controls/button_looks.h"

namespace t7 {

namespace {

win::Bitmap CopyPicture(HBITMAP source) {
  return win::Bitmap(source ? static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, 0))
                            : nullptr);
}

}  // namespace

bool CIrrButton::CreateFromRegion(const std::wstring& text, HRGN region, HWND owner) {
  // CombineRgn needs an existing destination region, so an empty one is made first.
  region96_.Reset(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(region96_.Get(), region, nullptr, RGN_COPY);
  // An empty outline is what makes MakeShape map the region instead of building a polygon.
  outline96_.clear();
  GetRgnBox(region96_.Get(), &box);
  return CreateShaped(text, owner);
}

bool CIrrButton::CreateFromPolygon(const std::wstring& text, const POINT* points96, size_t count,
                                   HWND owner) {
  outline96_.assign(points96, points96 + count);
  region96_ = win::DpiScale().PolygonRegion(points96, count);
  // If no polygon could be made, an empty region stands in, so the later region calls still have a
  // valid handle.
  if (!region96_) region96_.Reset(CreateRectRgn(0, 0, 0, 0));
  // The button spans the points, so the polygon made at any scale lies inside it (the rows
  // of a region may start below a vertex).
  box = count > 0 ? RECT{points96[0].x, points96[0].y, points96[0].x, points96[0].y} : RECT{};
  // The points (10, 20), (40, 20) and (25, 50) give the box 10, 20, 40, 50.
  for (const POINT& p : outline96_) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return CreateShaped(text, owner);
}

// Derives region_ from the unscaled shape each time, so rounding does not add up over several
// scale changes. The offset turns owner coordinates into the button's own: at 150 % a box starting
// at x = 100 is placed at 150, and the region moves left by 150.
void CIrrButton::MakeShape(win::DpiScale scale) {
  region_ = outline96_.empty() ? scale.MapRegion(region96_.Get())
                               : scale.PolygonRegion(outline96_.data(), outline96_.size());
  if (!region_) region_.Reset(CreateRectRgn(0, 0, 0, 0));
  const RECT placed = scale.Rect(box);
  OffsetRgn(region_.Get(), -placed.left, -placed.top);
}

void CIrrButton::ApplyShape() {
  // The window owns the region it is given, so it gets a copy and the button keeps its own.
  win::Region shape(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(shape.Get(), region_.Get(), nullptr, RGN_COPY);
  // The system takes the handle over only on success; after a failure it stays with the local
  // object.
  if (SetWindowRgn(hwnd_, shape.Get(), TRUE)) shape.Release();
}

bool CIrrButton::CreateShaped(const std::wstring& text, HWND owner) {
  // The button has no window yet, so the scale is the owner's. The region must exist before
  // Create, because OnAttached gives it to the window.
  MakeShape(LayoutScaleOf(owner));
  captionCentre = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  // Pictures the owner already gave stay; the others come from the program's resources,
  // decoded only when a look needs them.
  const int numbers[3] = {kNormalPicture, kPressedPicture, kHoverPicture};
  Look* looks[4] = {&normalPicture_, &pressedPicture_, &hoverPicture_, &disabledPicture_};
  for (int i = 0; i < 4; ++i) {
    if (looks[i]->Given()) continue;
    const int number = i == 3 ? kDisabledPicture : numbers[i];
    // Looks with the same resource number share one picture. The disabled look uses 130 like the
    // normal one, so it matches at k = 0 and reuses that picture if it was already made.
    for (int k = 0; k < 3; ++k) {
      if (numbers[k] != number) continue;
      if (!resourcePictures_[k]) resourcePictures_[k] = std::make_unique<win::SkinPicture>(number);
      resourcePictures_[k]->SetScale(LayoutScaleOf(owner));
      looks[i]->shared = resourcePictures_[k].get();
    }
  }
  caption = text;
  // The control number is 0 and the window text is empty: the caption is drawn from the member,
  // and the owner tells its buttons apart by their window handles.
  if (!Create(L"BUTTON", L"", WS_CHILD | WS_VISIBLE, box, owner, 0)) return false;
  controls::SetAccessibleName(hwnd_, text);
  return true;
}

void CIrrButton::SetPictures(HBITMAP normal, HBITMAP pressed, HBITMAP hoverLook, HBITMAP disabled) {
  std::pair<Look*, HBITMAP> looks[4] = {
      {&normalPicture_, normal}, {&pressedPicture_, pressed}, {&hoverPicture_, hoverLook},
      {&disabledPicture_, disabled}};
  // The shared pointer is cleared because Look::Get prefers it to the copy. A null source leaves
  // the look not given, so a creation that follows fills it from the resources.
  for (auto& [look, source] : looks) {
    look->copy = CopyPicture(source);
    look->shared = nullptr;
  }
  if (hwnd_ != nullptr) Invalidate();
}

// Only the pointers are kept, so the pictures must outlive their use by this button. Their scale
// is also left to the owner.
void CIrrButton::ReferPictures(const win::SkinPicture* normal, const win::SkinPicture* pressed,
                               const win::SkinPicture* hoverLook,
                               const win::SkinPicture* disabled) {
  std::pair<Look*, const win::SkinPicture*> looks[4] = {
      {&normalPicture_, normal}, {&pressedPicture_, pressed}, {&hoverPicture_, hoverLook},
      {&disabledPicture_, disabled}};
  for (auto& [look, source] : looks) {
    look->copy.Reset();
    look->shared = source;
  }
  if (hwnd_ != nullptr) Invalidate();
}

void CIrrButton::OnAttached() {
  // The button types are numbers within a bit field, not single flags, so the whole field is
  // replaced.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  ApplyShape();
}

void CIrrButton::OnLayoutScaleChanged() {
  // Rescales only the pictures this button made itself. The shape follows, and then the tooltip
  // takes the new client area.
  for (auto& picture : resourcePictures_) {
    if (picture) picture->SetScale(LayoutScale());
  }
  MakeShape(LayoutScale());
  ApplyShape();
  toolTip_.FitTool(hwnd_);
  Invalidate();
}

void CIrrButton::SetChecked(bool value) {
  if (value == checked) return;
  checked = value;
  Invalidate();
}

bool CIrrButton::PreTranslateMessage(MSG& message) {
  toolTip_.Relay(hwnd_, message);
  return false;
}

bool CIrrButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr win::MessageEntry<CIrrButton> table[] = {
      {WM_MOUSEMOVE, &CIrrButton::OnMouseMove},
      {WM_LBUTTONDOWN, &CIrrButton::OnLeftButtonDown},
      {WM_LBUTTONDBLCLK, &CIrrButton::OnLeftButtonDown},
      {WM_LBUTTONUP, &CIrrButton::OnLeftButtonUp},
      {WM_ERASEBKGND, &CIrrButton::OnEraseBackground},
  };
  return win::DispatchMessageTable(*this, table, message, wParam, lParam, result) ||
         Window::OnMessage(message, wParam, lParam, result);
}

// Works in client coordinates, the same system as region_. Inside the shape it takes the capture,
// because a pointer outside the window region would otherwise send its moves to another window and
// the end of the hover would go unnoticed. Outside it gives the capture back. RDW_UPDATENOW paints
// the change before the call returns.
void CIrrButton::UpdateHover(POINT client) {
  RECT bounds{};
  GetRgnBox(region_.Get(), &bounds);
  bool inside = PtInRect(&bounds, client) && PtInRegion(region_.Get(), client.x, client.y);
  if (inside) {
    if (!captureHeld) {
      SetCapture(hwnd_);
      captureHeld = true;
    }
    if (!hover) {
      hover = true;
      RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
  } else {
    if (captureHeld) {
      captureHeld = false;
      ReleaseCapture();
    }
    hover = false;
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

LRESULT CIrrButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  // During a press the hover state is frozen; OnLeftButtonUp brings it up to date from the release
  // position.
  if (!buttonHeld) UpdateHover(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return CallDefault(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CIrrButton::OnLeftButtonDown(WPARAM wParam, LPARAM lParam) {
  // Posted rather than sent, so the owner acts on the click after this handler has returned.
  PostMessageW(Owner(), WM_COMMAND, 0, reinterpret_cast<LPARAM>(hwnd_));
  buttonHeld = true;
  // A press can arrive without a move before it. The capture then makes sure the release comes
  // here even from outside the shape.
  if (!captureHeld) {
    SetCapture(hwnd_);
    captureHeld = true;
  }
  // The platform's press handling sees a plain press also for the second click.
  return CallDefault(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CIrrButton::OnLeftButtonUp(WPARAM wParam, LPARAM lParam) {
  buttonHeld = false;
  // Gives up the capture of the press first; UpdateHover takes it again if the pointer is still
  // inside the shape.
  if (captureHeld) {
    captureHeld = false;
    ReleaseCapture();
  }
  UpdateHover(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // The platform's release sends its own click notification, which looks exactly like ours
  // (control number 0): it is kept from the owner so that one press is one click.
  releasing_ = true;
  LRESULT result = CallDefault(WM_LBUTTONUP, wParam, lParam);
  releasing_ = false;
  return result;
}

bool CIrrButton::OnReflected(win::Reflection kind, UINT, WPARAM, LPARAM lParam,
                             LRESULT& result) {
  if (kind == win::Reflection::DrawItem) {
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
  }
  // Swallows the notification only during the default release handling. At other times, such as a
  // click made with the keyboard, it is left unhandled here.
  if (kind == win::Reflection::Command && releasing_) {
    result = 0;
    return true;
  }
  return false;
}

// Composes picture and caption in a memory bitmap and copies the result once, so no half-drawn
// state is seen.
void CIrrButton::Draw(const DRAWITEMSTRUCT& item) {
  controls::ShapedLook look = controls::ChooseIrrButtonLook(
      twoStateMode, checked, hover, (item.itemState & ODS_SELECTED) != 0,
      (item.itemState & ODS_DISABLED) != 0);
  HBITMAP picture = normalPicture_.Get();
  COLORREF colour = normalTextColour;
  switch (look) {
    case controls::ShapedLook::Pressed:
      picture = pressedPicture_.Get();
      colour = pressedTextColour;
      break;
    case controls::ShapedLook::Hover:
      picture = hoverPicture_.Get();
      colour = hoverTextColour;
      break;
    case controls::ShapedLook::Disabled:
      // Only the picture changes here; the caption keeps the normal text colour.
      picture = disabledPicture_.Get();
      break;
    case controls::ShapedLook::Normal:
      break;
  }
  const win::DpiScale scale = LayoutScale();
  const RECT placed = scale.Rect(box);
  int width = placed.right - placed.left;
  int height = placed.bottom - placed.top;
  // The caption is written over a copy of the button's area, so the pictures stay clean.
  win::MemoryDC source(item.hDC);
  win::Selection sourceSelection(source, picture);
  win::MemoryDC compose(item.hDC);
  win::Bitmap canvas(CreateCompatibleBitmap(item.hDC, width, height));
  win::Selection canvasSelection(compose, canvas.Get());
  // The picture covers the whole owner window, so the source offset is the button's place in it. A
  // button placed at (150, 90) copies from there to (0, 0), which requires a picture at the
  // current layout scale.
  BitBlt(compose, 0, 0, width, height, source, placed.left, placed.top, SRCCOPY);
  // The origin is worked out at 96 DPI in owner coordinates, then scaled, and made relative to the
  // button only when the text is written.
  const controls::Point origin96 = controls::IrrButtonCaptionOrigin(
      controls::Point{captionCentre.x, captionCentre.y}, static_cast<int>(caption.size()));
  const POINT origin = scale.Point(POINT{origin96.x, origin96.y});
  win::Font font = scale.MakeFont(14, FW_LIGHT, L"MS Shell Dlg");
  win::Selection fontSelection(compose, font.Get());
  SetBkMode(compose, TRANSPARENT);
  SetTextColor(compose, colour);
  TextOutW(compose, origin.x - placed.left, origin.y - placed.top, caption.c_str(),
           static_cast<int>(caption.size()));
  win::Region clip(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(clip.Get(), region_.Get(), nullptr, RGN_COPY);
  SelectClipRgn(item.hDC, clip.Get());
  BitBlt(item.hDC, 0, 0, width, height, compose, 0, 0, SRCCOPY);
  // The DC belongs to the caller, so the clip is removed again after the copy.
  SelectClipRgn(item.hDC, nullptr);
}

}  // namespace t7
