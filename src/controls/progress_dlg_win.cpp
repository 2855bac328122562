#include "controls/progress_dlg_win.h"

#include <memory>

#include "controls/value_bar_math.h"
#include "text/language.h"
#include "win/application_win.h"
#include "win/text_win.h"

namespace t7 {

CProgressDlg::CProgressDlg(HWND owner)
    : Dialog(kTemplate, SIZE{330, 70}), programFolder(win::ProgramFolder()), owner_(owner) {}

bool CProgressDlg::OnInitDialog() {
  SetWindowTextW(hwnd_, L"ZelvoT7ProcessDlg");
  std::wstring folder = programFolder + L"skins\\Progress_Bar\\";
  background = win::LoadPicture(folder + L"Progress_Normal.png");
  filled = win::LoadPicture(folder + L"Progress_Over.png");
  UINT width = background ? background->GetWidth() : 330;
  UINT height = background ? background->GetHeight() : 70;
  UINT x = (static_cast<UINT>(GetSystemMetrics(SM_CXFULLSCREEN)) - width) >> 1;
  UINT y = (static_cast<UINT>(GetSystemMetrics(SM_CYFULLSCREEN)) - height) >> 1;
  SetWindowPos(hwnd_, nullptr, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
               static_cast<int>(height), SWP_NOZORDER | SWP_NOACTIVATE);

  progressBar.Create(RECT{35, 47, 295, 56}, hwnd_);
  progressBar.SetPictures(filled.get(), 35, 47, 260, 9, background.get());
  progressBar.disabled = true;
  progressBar.minimum = 0;
  progressBar.maximum = controls::kProgressWindowMaximum;
  progressBar.position = 0;
  progressBar.Invalidate();
  UpdateWindow(progressBar);

  HWND front = GetForegroundWindow();
  DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  DWORD ownThread = GetCurrentThreadId();
  bool attached = frontThread != 0 && frontThread != ownThread &&
                  AttachThreadInput(frontThread, ownThread, TRUE);
  SetForegroundWindow(hwnd_);
  if (attached) AttachThreadInput(frontThread, ownThread, FALSE);
  return true;
}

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
  FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  {
    win::GdiplusGraphics graphics(memory.Get());
    if (background) {
      graphics.DrawImage(background.get(), 0, 0, static_cast<INT>(background->GetWidth()),
                         static_cast<INT>(background->GetHeight()));
    }
    std::wstring text = win::Wide(LanguageText(u"str_probar_msg1"));
    // Where GDI+ knows no generic sans-serif family (Wine without Windows fonts), the same
    // 8-point text comes from the GDI font mapper instead.
    std::unique_ptr<Gdiplus::Font> font;
    if (const Gdiplus::FontFamily* sans = Gdiplus::FontFamily::GenericSansSerif()) {
      font = std::make_unique<Gdiplus::Font>(sans, 8.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    }
    win::Font fallback;
    if (!font || font->GetLastStatus() != Gdiplus::Ok) {
      fallback = win::MakeFont(-MulDiv(8, GetDeviceCaps(memory, LOGPIXELSY), 72), FW_NORMAL,
                               L"MS Shell Dlg");
      font = std::make_unique<Gdiplus::Font>(memory.Get(), fallback.Get());
    }
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 128, 128, 128));
    Gdiplus::RectF layout(35, 20, 310, 40);
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), layout, &format, &brush);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

}  // namespace t7
