/*
 * Common base of the settings pages: holds the page's three pictures, paints the page and sets up
 * the controls that draw from those pictures. A derived page calls LoadPictures, which sets the
 * scale and makes the label font used by Paint, and then creates its controls through the helpers.
 * Sliders and edits set up this way are also noted in lists, so that ReleasePictures can reach
 * them.
 */
#include "pages/settings_page_win.h"

#include "controls/accessible_name_win.h"

namespace t7 {

namespace {

constexpr COLORREF kLabelColour = RGB(88, 99, 105);
// Single line, vertically centred, an ellipsis at the end when too long.
constexpr UINT kLabelFormat = DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS;

}  // namespace

SettingsPage::SettingsPage(int templateId, const PageContext& context, PagePictures pictures,
                           std::span<const PaintedLabel> labels)
    : ConfiguratorPage(templateId, kSettingsPageRect),
      profiles_(context.profiles),
      programFolder_(context.programFolder),
      pictureIds_(pictures),
      labels_(labels),
      normal_(pictures.normal),
      hover_(pictures.hover),
      pressed_(pictures.pressed) {}

bool SettingsPage::LoadPictures() {
  ScalePictures(LayoutScale());
  // The qualified name runs this class's version even if a derived page has its own, so just the
  // label font is made here.
  SettingsPage::OnLayoutScaleChanged();
  return normal_.Exists();
}

void SettingsPage::ScalePictures(win::DpiScale scale) {
  for (win::SkinPicture* picture : {&normal_, &hover_, &pressed_}) picture->SetScale(scale);
}

void SettingsPage::OnLayoutScaleChanged() {
  labelFont_ = LayoutScale().MakeFont(14, FW_LIGHT, L"MS Shell Dlg");
}

// Sliders and edits are told to let go before the pictures they refer to are released.
void SettingsPage::ReleasePictures() {
  for (CPngHSliderBar* bar : sliders_) bar->ReleasePictures();
  for (CBitmapEdit* edit : edits_) edit->ReleaseBackground();
  for (win::SkinPicture* picture : {&normal_, &hover_, &pressed_}) picture->Release();
}

// The list keeps a plain pointer, so the edit must live as long as the page uses the list, as a
// member of the derived page does.
void SettingsPage::SetEditBackground(CBitmapEdit& edit, const RECT& rect) {
  edit.SetBackground(win::PictureArea{&normal_, rect});
  edits_.push_back(&edit);
}

void SettingsPage::CreateToggle(CGDIBitmapBtn& button, const RECT& rect,
                                const std::wstring& name) {
  button.twoStateMode = true;
  // The page sets the checked state itself, because it may refuse a click, as the DPI buttons do.
  button.flipOnPress = false;
  button.CreateButton(hwnd_, 0, rect, L"");
  // The same rectangle is the button's place on the page and its area in the pictures, so all
  // three pictures must share the page's layout.
  button.ReferPictures(&normal_, &hover_, &pressed_, &normal_, rect);
  controls::SetAccessibleName(button.Handle(), name);
}

void SettingsPage::CreateSlider(CPngHSliderBar& bar, int controlId, const RECT& rect, int minimum,
                                int maximum, const std::wstring& label) {
  bar.label = label;
  bar.Init(programFolder_ + L"skins\\Icon\\Slider.png", hwnd_, controlId, rect.left, rect.top,
           rect.right, rect.bottom);
  bar.minimum = minimum;
  bar.maximum = maximum;
  // The thumb has a range of its own, which must match the bar's.
  bar.thumb.minimum = static_cast<uint32_t>(minimum);
  bar.thumb.maximum = static_cast<uint32_t>(maximum);
  bar.backdropSource = win::PictureArea{&normal_, rect};
  sliders_.push_back(&bar);
}

bool SettingsPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = TRUE;  // the paint covers every pixel
      return true;
    case WM_PAINT: {
      win::PaintDC dc(hwnd_);
      Paint(dc);
      result = 0;
      return true;
    }
    case WM_PRINTCLIENT:
      // Here the caller supplies the device context in wParam, so no PaintDC is opened.
      Paint(reinterpret_cast<HDC>(wParam));
      result = 0;
      return true;
    default:
      return ConfiguratorPage::OnMessage(message, wParam, lParam, result);
  }
}

// Composes the whole page in a memory bitmap and copies it over in one step, which avoids flicker
// and lets WM_ERASEBKGND skip its work.
void SettingsPage::Paint(HDC dc) {
  RECT client = ClientRect();
  win::MemoryDC canvas(dc);
  win::Bitmap surface(CreateCompatibleBitmap(dc, client.right, client.bottom));
  // Declared after the canvas and the bitmap, so it is destroyed before both; a bitmap must not be
  // deleted while selected into a device context.
  win::Selection keepSurface(canvas, surface.Get());
  // The main window's picture shows where the page picture ends.
  LRESULT ignored = 0;
  // Calls the base class directly with the canvas as target; this class's own handler would only
  // report the erase as done and draw nothing.
  ConfiguratorPage::OnMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Get()), 0, ignored);
  if (normal_.Exists()) {
    SIZE size = normal_.Size();
    win::MemoryDC picture(dc);
    win::Selection keepPicture(picture, normal_.Get());
    BitBlt(canvas, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
  } else {
    // Without a page picture the labels are drawn on plain black.
    FillRect(canvas, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  win::Selection keepFont(canvas, labelFont_.Get());
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, kLabelColour);
  DrawPaintedLabels(canvas, labels_, kLabelFormat, LayoutScale());
  BitBlt(dc, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
}

}  // namespace t7
