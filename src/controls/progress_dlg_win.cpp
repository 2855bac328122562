/*
 * Shows a small window with a grey line of text over a background picture and a progress bar as
 * its child. The dialog holds both pictures and gives the bar plain pointers to them, so a change
 * of layout scale reloads them and hands them over again. The window takes its size from the
 * background, which is why the pictures are loaded before anything is measured. Progress steps are
 * painted at once, and the dialog's own drawing is put together off screen first.
 */
#include "controls/progress_dlg_win.h"

#include <memory>

#include "controls/value_bar_math.h"
#include "text/language.h"
#include "win/application_win.h"
#include "win/skin_file_win.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr SIZE kSize{330, 70};
constexpr RECT kBarRect{35, 47, 295, 56};
constexpr RECT kTextRect{35, 20, 345, 60};  // where the text is laid out, 310 x 40
constexpr int kTextPoints = 8;

}  // namespace

CProgressDlg::CProgressDlg(HWND owner)
    : Dialog(kTemplate, kSize), programFolder(win::ProgramFolder()), owner_(owner) {}

// Before the bar window exists this only loads the pictures. Afterwards each reload must also
// reach SetPictures, because the assignments above it replace the pictures the bar was given
// before. The bar's rectangle is passed in 96-DPI pixels: left 35, top 47, 260 wide, 9 high.
void CProgressDlg::TakeScale() {
  const win::DpiScale scale = LayoutScale();
  const std::wstring folder = programFolder + L"skins\\Progress_Bar\\";
  background = win::LoadSkinFile(folder + L"Progress_Normal.png", scale);
  filled = win::LoadSkinFile(folder + L"Progress_Over.png", scale);
  if (progressBar.Handle()) {
    progressBar.SetPictures(filled.get(), kBarRect.left, kBarRect.top,
                            kBarRect.right - kBarRect.left, kBarRect.bottom - kBarRect.top,
                            background.get());
  }
}

SIZE CProgressDlg::WindowSize() const {
  // The background is already loaded for the layout scale, so its pixel size is used as it is;
  // only the fallback of 330 x 70 has to be scaled.
  if (!background) return LayoutScale().Size(kSize);
  return SIZE{static_cast<LONG>(background->GetWidth()), static_cast<LONG>(background->GetHeight())};
}

void CProgressDlg::OnLayoutScaleChanged() {
  TakeScale();
  const SIZE size = WindowSize();
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  progressBar.Invalidate();
}

bool CProgressDlg::OnInitDialog() {
  SetWindowTextW(hwnd_, L"ZelvoT7ProcessDlg");
  // The bar has to be created before TakeScale, which skips SetPictures while the bar has no
  // handle.
  progressBar.Create(kBarRect, hwnd_);
  TakeScale();
  const SIZE size = WindowSize();
  // Centres the window: a full-screen width of 1920 and a window 330 wide give (1920 - 330) / 2 =
  // 795.
  UINT x = (static_cast<UINT>(GetSystemMetrics(SM_CXFULLSCREEN)) - static_cast<UINT>(size.cx)) >> 1;
  UINT y = (static_cast<UINT>(GetSystemMetrics(SM_CYFULLSCREEN)) - static_cast<UINT>(size.cy)) >> 1;
  SetWindowPos(hwnd_, nullptr, static_cast<int>(x), static_cast<int>(y), size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);

  progressBar.disabled = true;
  progressBar.minimum = 0;
  progressBar.maximum = controls::kProgressWindowMaximum;
  progressBar.position = 0;
  progressBar.Invalidate();
  UpdateWindow(progressBar);

  HWND front = GetForegroundWindow();
  DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  DWORD ownThread = GetCurrentThreadId();
  // Windows limits which threads may bring a window to the front; sharing input with the
  // foreground thread for the moment of the call lets it succeed more often. A thread cannot be
  // attached to itself, hence the comparison, and the link is undone right after so that the two
  // input queues do not stay joined.
  bool attached = frontThread != 0 && frontThread != ownThread &&
                  AttachThreadInput(frontThread, ownThread, TRUE);
  SetForegroundWindow(hwnd_);
  if (attached) AttachThreadInput(frontThread, ownThread, FALSE);
  return true;
}

// The raw request is kept in lastRequested even when the bar shows something else: 150 is
// remembered as 150 but shown as 0. UpdateWindow paints without waiting for the message loop, so a
// caller busy with long work still gets each step drawn.
void CProgressDlg::SetProgress(int value) {
  lastRequested = value;
  progressBar.position = controls::ProgressWindowPosition(value);
  progressBar.Invalidate();
  UpdateWindow(progressBar);
  Invalidate();
  UpdateWindow(hwnd_);
}

bool CProgressDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so erasing first would only add flicker.
      result = TRUE;
      return true;
    case WM_PAINT: {
      win::PaintDC dc(hwnd_);
      Paint(dc);
      result = 0;
      return true;
    }
    default:
      return Dialog::OnMessage(message, wParam, lParam, result);
  }
}

void CProgressDlg::Paint(HDC dc) const {
  RECT client = ClientRect();
  win::MemoryDC memory(dc);
  win::Bitmap canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
  win::Selection selection(memory, canvas.Get());
  // Black remains wherever the background is missing, transparent or smaller than the window.
  FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  {
    // The block ends the GDI+ object before the BitBlt below, so that its drawing has reached the
    // canvas by then.
    win::GdiplusGraphics graphics(memory.Get());
    if (background) {
      // Giving width and height draws the picture pixel for pixel; without them GDI+ would scale
      // it by the resolution stored in the image.
      graphics.DrawImage(background.get(), 0, 0, static_cast<INT>(background->GetWidth()),
                         static_cast<INT>(background->GetHeight()));
    }
    const win::DpiScale scale = LayoutScale();
    std::wstring text = win::Wide(LanguageText(u"str_probar_msg1"));
    // Where GDI+ knows no generic sans-serif family (Wine without Windows fonts), the same
    // 8-point text comes from the GDI font mapper instead. Points are the device's: at a layout
    // scale other than the device's DPI the text takes the layout scale's size.
    std::unique_ptr<Gdiplus::Font> font;
    if (const Gdiplus::FontFamily* sans = Gdiplus::FontFamily::GenericSansSerif()) {
      const int deviceDpi = GetDeviceCaps(memory, LOGPIXELSY);
      // With a layout scale of 144 DPI on a 96-DPI device this gives 8 * 144 / 96 = 12 points,
      // which the device draws 16 pixels high.
      const float points = deviceDpi == scale.Dpi()
                               ? static_cast<float>(kTextPoints)
                               : static_cast<float>(kTextPoints * scale.Dpi()) / static_cast<float>(deviceDpi);
      font = std::make_unique<Gdiplus::Font>(sans, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    }
    win::Font fallback;
    if (!font || font->GetLastStatus() != Gdiplus::Ok) {
      // A negative height asks for the character height without internal leading: at 144 DPI
      // -MulDiv(8, 144, 72) is -16, matching the point size above.
      fallback = win::MakeFont(-MulDiv(kTextPoints, scale.Dpi(), 72), FW_NORMAL, L"MS Shell Dlg");
      font = std::make_unique<Gdiplus::Font>(memory.Get(), fallback.Get());
    }
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 128, 128, 128));
    const RECT place = scale.Rect(kTextRect);
    Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(place.left), static_cast<Gdiplus::REAL>(place.top),
                          static_cast<Gdiplus::REAL>(place.right - place.left),
                          static_cast<Gdiplus::REAL>(place.bottom - place.top));
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), layout, &format, &brush);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

}  // namespace t7
