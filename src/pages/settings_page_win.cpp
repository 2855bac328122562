#include "pages/settings_page_win.h"

#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr COLORREF kLabelColour = RGB(88, 99, 105);
// Single line, vertically centred, an ellipsis at the end when too long.
constexpr UINT kLabelFormat = DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS;

win::Bitmap LoadPagePicture(int number) {
  return win::Bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                     MAKEINTRESOURCEW(number), IMAGE_BITMAP, 0,
                                                     0, LR_CREATEDIBSECTION)));
}

SIZE PictureSize(HBITMAP picture) {
  BITMAP info{};
  if (picture == nullptr || GetObjectW(picture, sizeof(info), &info) == 0) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

}  // namespace

SettingsPage::SettingsPage(int templateId, const PageContext& context, PagePictures pictures,
                           std::span<const PageLabel> labels)
    : ConfiguratorPage(templateId, kSettingsPageRect),
      profiles_(context.profiles),
      programFolder_(context.programFolder),
      pictureIds_(pictures),
      labels_(labels) {}

bool SettingsPage::LoadPictures() {
  normal_ = LoadPagePicture(pictureIds_.normal);
  hover_ = LoadPagePicture(pictureIds_.hover);
  pressed_ = LoadPagePicture(pictureIds_.pressed);
  face_ = win::PictureFromBitmap(normal_.Get());
  labelFont_ = win::MakeFont(14, FW_LIGHT, L"MS Shell Dlg");
  return static_cast<bool>(normal_);
}

void SettingsPage::CreateToggle(CGDIBitmapBtn& button, const RECT& rect) {
  button.twoStateMode = true;
  button.flipOnPress = false;
  button.CreateButton(hwnd_, 0, rect, L"");
  button.CutPictures(normal_.Get(), hover_.Get(), pressed_.Get(), normal_.Get(), rect);
}

void SettingsPage::CreateSlider(CPngHSliderBar& bar, int controlId, const RECT& rect, int minimum,
                                int maximum) {
  bar.Init(programFolder_ + L"skins\\Icon\\Slider.png", hwnd_, controlId, rect.left, rect.top,
           rect.right, rect.bottom);
  bar.minimum = minimum;
  bar.maximum = maximum;
  bar.thumb.minimum = static_cast<uint32_t>(minimum);
  bar.thumb.maximum = static_cast<uint32_t>(maximum);
  bar.backdrop = win::CloneArea(face_.get(), rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top);
}

bool SettingsPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = TRUE;  // the paint covers every pixel
      return true;
    case WM_PAINT:
      Paint();
      result = 0;
      return true;
    default:
      return ConfiguratorPage::OnMessage(message, wParam, lParam, result);
  }
}

void SettingsPage::Paint() {
  win::PaintDC dc(hwnd_);
  RECT client = ClientRect();
  win::MemoryDC canvas(dc);
  win::Bitmap surface(CreateCompatibleBitmap(dc, client.right, client.bottom));
  win::Selection keepSurface(canvas, surface.Get());
  // The main window's picture shows where the page picture ends.
  LRESULT ignored = 0;
  ConfiguratorPage::OnMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Get()), 0, ignored);
  if (normal_) {
    SIZE size = PictureSize(normal_.Get());
    win::MemoryDC picture(dc);
    win::Selection keepPicture(picture, normal_.Get());
    BitBlt(canvas, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
  } else {
    FillRect(canvas, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  win::Selection keepFont(canvas, labelFont_.Get());
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, kLabelColour);
  for (const PageLabel& label : labels_) {
    RECT r = label.rect;
    std::wstring text = win::Wide(LanguageText(label.key));
    DrawTextW(canvas, text.c_str(), static_cast<int>(text.size()), &r, label.alignment | kLabelFormat);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
}

}  // namespace t7
