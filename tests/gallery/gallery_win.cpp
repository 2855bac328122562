// The control gallery: every skinned control and small window in each of its states, one
// scene per run ("T7ControlGallery.exe buttons|bars|list|info1|info2|progress"). Once a
// scene is up and painted, a hidden window titled "T7 Gallery ready" appears, so that a test
// can take its screenshot.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/bitmap_edit_win.h"
#include "controls/capture_bitmap_btn_win.h"
#include "controls/color_btn_win.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/info_dlg_win.h"
#include "controls/irr_button_win.h"
#include "controls/list_box_ex_win.h"
#include "controls/png_progress_bar_win.h"
#include "controls/png_slider_win.h"
#include "controls/progress_dlg_win.h"
#include "controls/xp_menu_win.h"
#include "gallery_skin_win.h"
#include "text/language.h"
#include "win/application_win.h"
#include "win/text_win.h"

namespace t7::gallery {
namespace {

// The marker is created without WS_VISIBLE, so it can be found by its title but never covers the
// scene. Being static it outlives the call, and the handle check makes repeated calls harmless,
// which WatchDialog relies on as it calls this on every tick.
void SignalReady() {
  static win::Window marker;
  if (marker.Handle() == nullptr) {
    marker.CreateOwnClass(L"T7 Gallery ready", WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0);
  }
}

// Writes the pictures that the controls load from files and returns the folder with its trailing
// backslash, so callers can append a file name directly. The process id in the name keeps
// galleries running at the same time apart.
std::wstring SkinFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  std::wstring folder = std::wstring(base) + L"t7_gallery_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  // This call also creates the missing parent folders, so the base folder needs no step of its
  // own.
  SHCreateDirectoryExW(nullptr, (folder + L"skins\\Progress_Bar").c_str(), nullptr);
  SHCreateDirectoryExW(nullptr, (folder + L"skins\\Macro_editor").c_str(), nullptr);
  win::SavePng(DrawProgressWindow(false).get(), folder + L"skins\\Progress_Bar\\Progress_Normal.png");
  win::SavePng(DrawProgressWindow(true).get(), folder + L"skins\\Progress_Bar\\Progress_Over.png");
  const wchar_t* names[] = {L"up", L"down", L"delay"};
  for (int kind = 2; kind <= 4; ++kind) {
    // Kinds start at 2 and the names at 0: kind 4 takes names[2] and is saved as delay_normal.png
    // and delay_select.png.
    std::wstring stem = folder + L"skins\\Macro_editor\\" + names[kind - 2];
    win::SavePng(DrawRowIcon(kind, false).get(), stem + L"_normal.png");
    win::SavePng(DrawRowIcon(kind, true).get(), stem + L"_select.png");
  }
  win::SavePng(DrawThumb(18).get(), folder + L"thumb.png");
  return folder;
}

void DefaultTexts() {
  const std::pair<const char16_t*, const char16_t*> texts[] = {
      {u"str_ok", u"OK"},
      {u"str_cancel", u"Cancel"},
      {u"str_tips", u"Tips"},
      {u"str_probar_msg1", u"Writing the profile into the mouse, please wait..."},
  };
  for (auto [key, text] : texts) {
    // Only texts that are still empty are filled in, so a language text set earlier is kept.
    if (LanguageText(key).empty()) SetLanguageText(key, text);
  }
}

// A scene window: the normal skin picture with a label per row of controls.
class Scene : public win::Window {
 public:
  Scene(SkinSurface surface, std::vector<std::pair<int, std::wstring>> labels)
      : surface(std::move(surface)), labels_(std::move(labels)) {
    // The parameter has the same name as the member and has already been moved from, so the body
    // must reach the surface through this->.
    normal = DrawSurfaceBitmap(this->surface, SkinLook::Normal);
    hover = DrawSurfaceBitmap(this->surface, SkinLook::Hover);
    pressed = DrawSurfaceBitmap(this->surface, SkinLook::Pressed);
    picture = DrawSurface(this->surface, SkinLook::Normal);
  }
  // Creates the window hidden, so the controls can be added before Show. WS_CLIPCHILDREN keeps the
  // background copy in WM_PAINT from painting over them. The gallery test expects the corner at
  // 40, 40.
  bool Open(const std::wstring& title) {
    return CreateOwnClass(title.c_str(), WS_POPUP | WS_CLIPCHILDREN,
                          RECT{40, 40, 40 + surface.width, 40 + surface.height}, nullptr, 0);
  }
  void Show() {
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    // Paints the scene and its children before returning, so the ready marker that follows is not
    // raised over an unpainted window.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }

  SkinSurface surface;
  // Full-size pictures of the whole surface, one per look. The buttons cut their own part out of
  // them, so a control has to stand exactly where the surface drew it.
  win::Bitmap normal, hover, pressed;
  win::Picture picture;
  std::vector<std::unique_ptr<win::Window>> controls;

  template <class T>
  T& Add() {
    // Only the object is made here; the caller creates its window afterwards. The vector holds
    // pointers, so a returned reference stays valid when later controls make it grow.
    controls.push_back(std::make_unique<T>());
    return static_cast<T&>(*controls.back());
  }

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    // WM_PAINT covers the whole client area, so erasing first would only add flicker.
    if (message == WM_ERASEBKGND) {
      result = TRUE;
      return true;
    }
    if (message == WM_PAINT) {
      win::PaintDC dc(hwnd_);
      win::MemoryDC source(dc);
      win::Selection selection(source, normal.Get());
      BitBlt(dc, 0, 0, surface.width, surface.height, source, 0, 0, SRCCOPY);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(88, 99, 105));
      win::Font font = win::MakeFont(14, FW_NORMAL, L"MS Shell Dlg");
      // Declared after the font, so it is destroyed before it; GDI objects should not be deleted
      // while selected into a device context.
      win::Selection fontSelection(dc, font.Get());
      for (const auto& [y, text] : labels_) TextOutW(dc, 14, y, text.c_str(), static_cast<int>(text.size()));
      result = 0;
      return true;
    }
    if (message == WM_CLOSE) {
      // Ends the message loop, which lets the running scene function return its exit code.
      PostQuitMessage(0);
      result = 0;
      return true;
    }
    return Window::OnMessage(message, wParam, lParam, result);
  }

 private:
  std::vector<std::pair<int, std::wstring>> labels_;
};

// Turns a size into the exclusive right and bottom of a RECT: At(160, 30, 88, 32) ends at 248, 62.
RECT At(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

// A trapezoid 34 high, 92 wide at the top and 120 at the base. Steps of 136 therefore leave 16
// pixels between neighbouring bases.
std::vector<POINT> Tab(int left, int top) {
  return {{left + 14, top}, {left + 106, top}, {left + 120, top + 34}, {left, top + 34}};
}

// Shows each button class in a row, one state per button. The surface is drawn first with boxes at
// the positions the buttons take later, so the coordinates in both halves must change together.
// Returns 1 if the window cannot be created, otherwise the loop's exit code.
int RunButtons() {
  const wchar_t* fullStates[] = {L"Normal", L"Hover", L"Pressed", L"Disabled", L"Checked", L"Large", L""};
  const wchar_t* reducedStates[] = {L"Save", L"Hover", L"Pressed", L"Disabled"};
  SkinSurface surface{860, 330, L"", {}, false, false, {}};
  for (int i = 0; i < 7; ++i) surface.controls.push_back({At(160 + i * 96, 30, 88, 32), {}});
  for (int i = 0; i < 4; ++i) surface.controls.push_back({At(160 + i * 96, 90, 88, 32), {}});
  for (int i = 0; i < 3; ++i) surface.controls.push_back({{}, Tab(160 + i * 136, 220)});
  Scene scene(surface, {{38, L"CGDIBitmapBtn"}, {98, L"Capture tool form"}, {158, L"CColorBtn"},
                        {228, L"CIrrButton"}, {278, L"normal / hover / checked"}});
  if (!scene.Open(L"T7 Gallery - buttons")) return 1;

  for (int i = 0; i < 7; ++i) {
    auto& button = scene.Add<CGDIBitmapBtn>();
    RECT rect = At(160 + i * 96, 30, 88, 32);
    button.CreateButton(scene, 100 + i, rect);
    button.CutPictures(scene.normal.Get(), scene.hover.Get(), scene.pressed.Get(), scene.normal.Get(), rect);
    button.SetText(fullStates[i]);
    // The states are forced, since no pointer takes part: hover is set as a field, while
    // BM_SETSTATE gives the pushed look without a click.
    if (i == 1) button.hover = true;
    if (i == 2) SendMessageW(button, BM_SETSTATE, TRUE, 0);
    if (i == 3) EnableWindow(button, FALSE);
    if (i == 4) {
      button.twoStateMode = true;
      button.SetChecked(true);
    }
    if (i == 5) button.largeCaption = true;
  }
  for (int i = 0; i < 4; ++i) {
    // Another class with the same short name, from the capture namespace; the qualifier decides
    // which of the two is built.
    auto& button = scene.Add<capture::CGDIBitmapBtn>();
    RECT rect = At(160 + i * 96, 90, 88, 32);
    button.CreateButton(scene, 200 + i, rect);
    button.CutPictures(scene.normal.Get(), scene.hover.Get(), scene.pressed.Get(), scene.normal.Get(), rect);
    button.SetText(reducedStates[i]);
    if (i == 1) button.hover = true;
    if (i == 2) SendMessageW(button, BM_SETSTATE, TRUE, 0);
    if (i == 3) EnableWindow(button, FALSE);
  }
  const COLORREF swatches[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(21, 139, 185),
                               RGB(255, 128, 0), RGB(255, 255, 255)};
  for (int i = 0; i < 6; ++i) {
    auto& swatch = scene.Add<CColorBtn>();
    // Swatch i starts at 160 + 40 * i. The gallery test reads the centres: the first is at 160 +
    // 13, 154 + 13, which is 173, 167, and the borderless sixth at 373, 167.
    swatch.CreateButton(scene, 300 + i, At(160 + i * 40, 154, 26, 26));
    swatch.red = GetRValue(swatches[i]);
    swatch.green = GetGValue(swatches[i]);
    swatch.blue = GetBValue(swatches[i]);
    swatch.border = i != 5;
    if (i == 1) swatch.hover = true;
    if (i == 2) SendMessageW(swatch, BM_SETSTATE, TRUE, 0);
    if (i == 3) swatch.selected = true;
  }
  const wchar_t* tabs[] = {L"Profile 1", L"Profile 2", L"Profile 3"};
  for (int i = 0; i < 3; ++i) {
    auto& tab = scene.Add<CIrrButton>();
    // The same points the surface used for its polygon, so the region follows the drawn tab edge.
    std::vector<POINT> points = Tab(160 + i * 136, 220);
    win::Region region(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
    tab.CreateFromRegion(tabs[i], region.Get(), scene);
    // Pressed is passed before hover here, the other way round from CutPictures above.
    tab.SetPictures(scene.normal.Get(), scene.pressed.Get(), scene.hover.Get(), scene.normal.Get());
    if (i == 1) tab.hover = true;
    if (i == 2) {
      tab.twoStateMode = true;
      tab.SetChecked(true);
    }
  }
  // The order matters: paint, then raise the marker the test waits for, then run the loop that
  // keeps the window alive for the screenshot.
  scene.Show();
  SignalReady();
  return win::Application::Run();
}

// Shows four sliders on the left and three progress bars on the right. The folder must end in a
// backslash, as the thumb's file name is appended to it directly.
int RunBars(const std::wstring& folder) {
  SkinSurface surface{640, 250, L"", {}, false, false, {}};
  // Each groove is 8 high and starts 6 below its slider's top, which centres it in the slider's 20
  // pixels: for the first, 46 to 54 within 40 to 60.
  for (int i = 0; i < 4; ++i) surface.controls.push_back({At(150, 40 + i * 50 + 6, 200, 8), {}});
  Scene scene(surface, {{36, L"CPngHSliderBar"}, {86, L"value 5"}, {136, L"value 10"},
                        {186, L"disabled"}});
  if (!scene.Open(L"T7 Gallery - bars")) return 1;
  const int values[] = {0, 5, 10, 3};
  for (int i = 0; i < 4; ++i) {
    auto& bar = scene.Add<CPngHSliderBar>();
    int top = 40 + i * 50;
    // The last four numbers are left, top, right and bottom, while CloneArea below takes a width
    // and a height. Both describe the same 200 by 20 area.
    bar.Init(folder + L"thumb.png", scene, 400 + i, 150, top, 350, top + 20);
    bar.backdrop = win::CloneArea(scene.picture.get(), 150, top, 200, 20);
    bar.thumb.minimum = 0;
    bar.thumb.maximum = 10;
    bar.thumb.topAligned = false;
    bar.SetSliderValue(static_cast<uint32_t>(values[i]));
    if (i == 3) EnableWindow(bar, FALSE);
  }
  // Locals of this function, so both pictures stay alive for as long as the message loop runs.
  win::Picture empty = DrawProgressWindow(false);
  win::Picture filled = DrawProgressWindow(true);
  const int positions[] = {0, 5, 10};
  for (int i = 0; i < 3; ++i) {
    auto& progress = scene.Add<CPngHProgressBar>();
    int top = 46 + i * 50;
    progress.Create(At(370, top, 260, 9), scene);
    // The area is the track that DrawProgressWindow paints, and its 260 by 9 equals the size of
    // the bar. At position 5 of 10 the fill covers 130 pixels, so it ends at x 370 + 130 = 500.
    progress.SetPictures(filled.get(), 35, 47, 260, 9, empty.get());
    progress.position = positions[i];
  }
  scene.Show();
  SignalReady();
  return win::Application::Run();
}

// Draws tray-menu items the way the menu does, so the gallery can show them without a
// tracked menu: normal, selected, normal.
class MenuPreview : public win::Window {
 public:
  // Painting passes pointers to these entries as item data, so the vector must not be changed
  // while a paint is under way.
  std::vector<XPMenuItem> items;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message != WM_PAINT) return Window::OnMessage(message, wParam, lParam, result);
    win::PaintDC dc(hwnd_);
    RECT client = ClientRect();
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (size_t i = 0; i < items.size(); ++i) {
      MEASUREITEMSTRUCT measure{};
      // Asks the menu class for the row height, which then stacks the rows: row i starts at 1 + i
      // * itemHeight.
      CXPMenu::MeasureItem(measure);
      DRAWITEMSTRUCT draw{};
      draw.CtlType = ODT_MENU;
      // The second entry stands in for the one under the pointer.
      draw.itemState = i == 1 ? ODS_SELECTED : 0;
      draw.hDC = dc;
      draw.rcItem = RECT{1, 1 + static_cast<LONG>(i * measure.itemHeight), client.right - 1,
                         1 + static_cast<LONG>((i + 1) * measure.itemHeight)};
      draw.itemData = reinterpret_cast<ULONG_PTR>(&items[i]);
      CXPMenu::DrawItem(draw);
    }
    result = 0;
    return true;
  }
};

// Shows three lists, two edit fields and the menu preview. The lists get the skin folder as their
// program folder, where SkinFolder has put the row icons.
int RunList(const std::wstring& folder) {
  SkinSurface surface{640, 300, L"", {}, false, false, {}};
  surface.controls.push_back({At(300, 230, 70, 22), {}});
  surface.controls.push_back({At(390, 230, 140, 22), {}});
  Scene scene(surface, {{14, L"CListBoxEx: rows by kind, rename open; CXPMenu items"},
                        {235, L"CBitmapEdit: numeric (300 typed), text"}});
  if (!scene.Open(L"T7 Gallery - list")) return 1;
  // The lists receive only the raw handle, so the brush is static to outlive them.
  static win::Brush listBrush(CreateSolidBrush(RGB(0, 0, 0)));
  auto setUp = [&](CListBoxEx& list) {
    list.programFolder = folder;
    list.backgroundBrush = listBrush.Get();
    list.textColour = RGB(88, 99, 105);
    list.selectionColour = RGB(21, 139, 185);
    list.selectedTextColour = RGB(255, 255, 255);
  };
  auto& rows = scene.Add<CListBoxEx>();
  rows.CreateList(scene, 500, At(14, 40, 260, 150));
  setUp(rows);
  rows.AddRow(1, L"Macro one (kind 0)", 0, false);
  rows.AddRow(2, L"Plain row (kind 1)", 1, false);
  // The third argument is the row's kind; 2, 3 and 4 match the up, down and delay icons that
  // SkinFolder saved.
  rows.AddRow(0x41, L"A up", 2, false);
  rows.AddRow(0x41, L"A down", 3, false);
  rows.AddRow(50, L"50 ms", 4, false);
  rows.AddRow(0x42, L"B down", 3, false);
  // The index counts from 0, so this selects the third row, "A up", whose accent colour the
  // gallery test reads.
  SendMessageW(rows, LB_SETCURSEL, 2, 0);

  auto& renaming = scene.Add<CListBoxEx>();
  renaming.CreateList(scene, 501, At(300, 40, 160, 120));
  setUp(renaming);
  renaming.renameAllowed = true;
  renaming.AddRow(1, L"Reload", 0, false);
  renaming.AddRow(2, L"Combo", 0, false);
  // Comes after the rows are added, since it opens the rename on row 0, "Reload".
  renaming.StartRename(0);

  auto& disabled = scene.Add<CListBoxEx>();
  disabled.CreateList(scene, 502, At(300, 170, 160, 44), 0);
  setUp(disabled);
  disabled.AddRow(3, L"Disabled list", 0, false);
  EnableWindow(disabled, FALSE);

  auto& number = scene.Add<CBitmapEdit>();
  number.fontHeight = 16;
  number.lowestNumber = 0;
  number.highestNumber = 255;
  // The background area and the edit's own rectangle must be the same, so that the skin runs on
  // behind the text. It lies inside the 70 by 22 box drawn at 300, 230, leaving 4 pixels at the
  // sides and 3 above and below.
  number.SetBackground(scene.picture.get(), 304, 233, 62, 16);
  number.CreateEdit(scene, 510, At(304, 233, 62, 16), ES_NUMBER | ES_CENTER);
  SetWindowTextW(number, L"300");  // shows the clamped 255
  auto& name = scene.Add<CBitmapEdit>();
  name.fontHeight = 16;
  name.SetBackground(scene.picture.get(), 394, 233, 132, 16);
  name.CreateEdit(scene, 511, At(394, 233, 132, 16));
  SetWindowTextW(name, L"Profile 1");

  auto& menu = scene.Add<MenuPreview>();
  HICON open = DrawMenuIcon(RGB(21, 139, 185), false);
  HICON openSelected = DrawMenuIcon(RGB(21, 139, 185), true);
  HICON exit = DrawMenuIcon(RGB(211, 24, 20), false);
  HICON exitSelected = DrawMenuIcon(RGB(211, 24, 20), true);
  // Open and About share the same two icon handles, so an icon must not be destroyed on behalf of
  // a single item.
  menu.items = {{0, 0, L"Open", open, openSelected},
                {0, 0, L"Exit", exit, exitSelected},
                {0, 0, L"About", open, openSelected}};
  // Room for three rows of 22 pixels plus one pixel above and one below, 68 in all.
  menu.CreateOwnClass(L"", WS_CHILD | WS_VISIBLE, At(490, 40, 130, 2 + 3 * 22), scene, 520);
  scene.Show();
  SignalReady();
  return win::Application::Run();
}

// Sets the scene's marker once the dialog is up and painted (the modal loop runs the timer).
CInfoDlg* shownDialog = nullptr;
// Set by RunInfo before the timer starts and read on each tick.
bool showButtonStates = false;
// Runs every 50 ms and does nothing until the dialog has a visible window. Later ticks force the
// button states again and repaint before calling SignalReady, so the marker appears only after a
// full paint.
void CALLBACK WatchDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (shownDialog != nullptr && shownDialog->Handle() != nullptr && IsWindowVisible(*shownDialog)) {
    if (showButtonStates) {  // OK under the pointer, Cancel held down
      shownDialog->okButton.hover = true;
      SendMessageW(shownDialog->cancelButton, BM_SETSTATE, TRUE, 0);
    }
    RedrawWindow(*shownDialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SignalReady();
  }
}

// Shows the message dialog with one or two buttons. The exit code is 0 when it ends with OK and 2
// for any other result.
int RunInfo(bool twoButtons) {
  SkinSurface surface{330, 160, L"Tips", {}, true, true, RECT{300, 0, 329, 29}};
  // The close box is listed as a control as well, which gives it a button face; DrawSurface then
  // lays the cross over it.
  surface.controls.push_back({RECT{300, 0, 329, 29}, {}});
  // With two buttons OK moves left, from 240 to 178, and Cancel starts at 245, one pixel after OK
  // ends.
  if (twoButtons) {
    surface.controls.push_back({RECT{178, 127, 244, 159}, {}});
    surface.controls.push_back({RECT{245, 127, 311, 159}, {}});
  } else {
    surface.controls.push_back({RECT{240, 127, 306, 159}, {}});
  }
  CInfoDlg dialog;
  dialog.twoButtons = twoButtons;
  dialog.messageText = twoButtons ? L"Delete the macro \"Reload\" and every button that uses it?"
                                  : L"The mouse is not connected. Connect it and start again.";
  dialog.UsePictures(DrawSurfaceBitmap(surface, SkinLook::Normal),
                     DrawSurfaceBitmap(surface, SkinLook::Hover),
                     DrawSurfaceBitmap(surface, SkinLook::Pressed));
  // Points at a local, which is good only while DoModal below is running.
  shownDialog = &dialog;
  showButtonStates = twoButtons;
  // Has to start before DoModal, which does not return until the dialog closes. With no window
  // given, the ticks go straight to the callback through the dialog's own message loop.
  SetTimer(nullptr, 0, 50, &WatchDialog);
  INT_PTR result = dialog.DoModal(nullptr);
  return result == IDOK ? 0 : 2;
}

int RunProgress(const std::wstring& folder) {
  CProgressDlg dialog(nullptr);
  dialog.programFolder = folder;
  if (!dialog.Create()) return 1;
  ShowWindow(dialog, SW_SHOW);
  // 60 of 100 fills 156 of the bar's 260 pixels. The track starts at 35, so the fill ends at 191;
  // the test reads filled at 185 and empty at 197.
  dialog.SetProgress(60);
  SignalReady();
  return win::Application::Run();
}

}  // namespace
}  // namespace t7::gallery

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  t7::win::Application app(instance);
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  // args[0] is the program itself. The name is copied into a string here, before LocalFree
  // releases the block that holds all the arguments.
  std::wstring scene = count > 1 ? args[1] : L"buttons";
  LocalFree(args);
  // The texts and the picture files must be in place before a scene opens, as the dialogs and
  // lists draw on them.
  t7::gallery::DefaultTexts();
  std::wstring folder = t7::gallery::SkinFolder();
  if (scene == L"bars") return t7::gallery::RunBars(folder);
  if (scene == L"list") return t7::gallery::RunList(folder);
  if (scene == L"info1") return t7::gallery::RunInfo(false);
  if (scene == L"info2") return t7::gallery::RunInfo(true);
  if (scene == L"progress") return t7::gallery::RunProgress(folder);
  // No argument, "buttons" and an unknown name all end up here.
  return t7::gallery::RunButtons();
}
