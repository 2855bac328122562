/*
 * Runs the configurator's main window as a skinned dialog that sits hidden behind a
 * notification-area icon until the user calls it up. Window messages enter through OnMessage,
 * which hands clicks, timers, tray events, device events and plug notices to their handlers; these
 * change the profile table and record, refresh the controls from them, or upload the active
 * profile to the mouse. OnInitDialog must finish before most of this works: initialised_ gates it,
 * and BuildContents creates the controls and pages later, at the first tray hover or restore.
 * Dialogs and message boxes pump messages while they are up, so handlers that switch profiles or
 * end the program ask ModalWindowOpen first.
 */
#include "app/main_dialog_win.h"

#include <commdlg.h>

#include <vector>

#include "actions/device_event_action.h"
#include "app/app_state.h"
#include "app/swallowed_keys.h"
#include "app/window_events_win.h"
#include "buttons/function_catalogue.h"
#include "config/first_run.h"
#include "controls/accessible_name_win.h"
#include "controls/info_dlg_win.h"
#include "controls/language_text_win.h"
#include "controls/painted_labels_win.h"
#include "controls/progress_dlg_win.h"
#include "controls/xp_menu_win.h"
#include "device/profile_upload.h"
#include "macros/stored_macro_slot_writer.h"
#include "text/language.h"
#include "win/application_win.h"
#include "win/system_library_win.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr SIZE kWindowSize = {822, 544};
constexpr int kNormalPicture = 130;
constexpr int kHoverPicture = 131;
constexpr int kPressedPicture = 129;
constexpr int kApplicationIcon = 128;
constexpr int kExitIcon = 152;
constexpr int kConfigIcon = 153;
// A COLORREF is laid out 0x00BBGGRR, so 0x676153 means red 0x53, green 0x61, blue 0x67.
constexpr COLORREF kCaptionGrey = 0x676153;
constexpr COLORREF kPaintedTextColour = 0x646153;
constexpr COLORREF kNameBoxBackground = 0x060606;
constexpr int kNameBoxId = 1000;

constexpr RECT kMinimiseRect = {759, 2, 790, 30};
constexpr RECT kCloseRect = {791, 2, 821, 30};
constexpr RECT kTabRects[4] = {{46, 56, 78, 86}, {93, 56, 130, 86}, {145, 56, 178, 86},
                               {193, 56, 226, 86}};
constexpr RECT kAutoSwitchRect = {372, 479, 390, 499};
constexpr RECT kProgramLabelRect = {394, 500, 544, 519};
constexpr RECT kNameBoxRect = {107, 502, 246, 515};
// The character height of the template's font (8 points) at 96 DPI, which the name box shows.
constexpr int kNameBoxFontHeight = -11;
constexpr RECT kResetRect = {644, 507, 722, 542};
constexpr RECT kApplyRect = {722, 507, 799, 542};

// Corner points per profile button, in the window's coordinates. Neighbours have slanted,
// interlocking edges, which is why they are polygons and not rectangles, and the number of points
// varies from outline to outline.
const std::vector<POINT> kProfileOutlines[5] = {
    {{88, 438}, {95, 438}, {192, 438}, {214, 460}, {206, 467}, {107, 467}, {88, 447}},
    {{193, 438}, {304, 438}, {326, 460}, {318, 467}, {221, 467}},
    {{304, 438}, {416, 438}, {437, 459}, {430, 468}, {333, 468}},
    {{416, 438}, {528, 438}, {549, 459}, {544, 467}, {444, 467}},
    {{527, 438}, {642, 438}, {663, 460}, {653, 467}, {557, 467}, {527, 437}},
};

// Text key, rectangle and alignment of the captions that Paint draws straight onto the skin; no
// child window carries them. Paint adds the drawing flags they share.
constexpr PaintedLabel kPaintedTexts[] = {
    {u"str_soft_version", {10, 516, 220, 542}, DT_LEFT},
    {u"str_autopath", {393, 482, 552, 497}, DT_LEFT},
    {u"str_proname", {30, 482, 153, 497}, DT_RIGHT},
};

using win::Utf16;
using win::Wide;

// Posted to itself when the window hides; the pictures go if it is still hidden then, so a
// restore's own hide and show keeps them.
constexpr UINT WM_HIDDEN_SETTLED = WM_APP + 0x7A;

// Falls back to the system's stock application icon when the resource cannot be loaded at this
// size, so the window and the minimised painting still have one.
HICON LoadAppIcon(int size) {
  HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                             MAKEINTRESOURCEW(kApplicationIcon), IMAGE_ICON,
                                             size, size, 0));
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

struct OpenDialogScan {
  HWND main;
  bool found;
};

// Looks for a visible window of the system dialog class "#32770" other than the main window, which
// is itself a dialog. Returning FALSE stops the enumeration at the first hit. A longer class name
// is cut to 15 characters and so cannot compare equal.
BOOL CALLBACK FindOtherOpenDialog(HWND window, LPARAM param) {
  auto* scan = reinterpret_cast<OpenDialogScan*>(param);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (window != scan->main && IsWindowVisible(window) && wcscmp(name, L"#32770") == 0) {
    scan->found = true;
  }
  return !scan->found;
}

// The window's progress dialog during an upload the user started.
class ProgressWindow final : public ApplyProgress {
 public:
  explicit ProgressWindow(HWND owner) : dialog_(owner) {}
  void Open() override {
    // If creation fails the handle stays null; Repaint and Close test for that, so the upload goes
    // on without a visible window.
    if (dialog_.Create()) ShowWindow(dialog_.Handle(), SW_SHOW);
  }
  void SetPosition(int position) override {
    dialog_.SetProgress(position);
    Repaint();
  }
  void Repaint() override {
    // UpdateWindow sends the paint message directly instead of waiting for the queue, so the bar
    // moves even while the upload keeps this thread from its message loop.
    if (dialog_.Handle()) UpdateWindow(dialog_.Handle());
  }
  void Close() override {
    if (dialog_.Handle()) dialog_.DestroyWindow();
  }

 private:
  CProgressDlg dialog_;
};

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// Several need an earlier one: profiles_ reads folder_, macroUsage_ takes the table of profiles_,
// macros_ takes macroUsage_, and hotPlug_ takes the channel of driver_. Keep that order when
// moving declarations.
CT9MouseDlg::CT9MouseDlg(std::wstring programFolder, DevicePlatform& platform, HookLibrary& hook)
    : win::Dialog(102, kWindowSize),
      folder_(std::move(programFolder)),
      platform_(platform),
      hook_(hook),
      profiles_(store_, files_, *this, Utf16(folder_)),
      macroUsage_(profiles_.Table()),
      macros_(store_, macroUsage_, *this),
      driver_(platform.Port(), pacer_),
      hotPlug_(driver_.Channel()),
      shell_(folder_),
      // Without the resources: plain dark pictures of the window's size, so that every
      // control still has looks.
      normalPicture_(kNormalPicture, RGB(12, 14, 16), kWindowSize),
      hoverPicture_(kHoverPicture, RGB(20, 30, 36), kWindowSize),
      pressedPicture_(kPressedPicture, RGB(21, 139, 185), kWindowSize) {
  SetShowOnStart(false);  // the window starts hidden in the notification area
}

// WM_SETICON does not hand the icons over to the window, so they are kept for the dialog's whole
// life and released here.
CT9MouseDlg::~CT9MouseDlg() {
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

// Brings the hidden window up in dependent steps: icons, driver thread, scale and size, profile
// table, tray icon, timers, then the saved placement. The controls are not created here;
// BuildContents does that later.
bool CT9MouseDlg::OnInitDialog() {
  // The sizes the system shows a window's icons at on its display.
  icon_ = LoadAppIcon(GetSystemMetrics(SM_CXICON));
  smallIcon_ = LoadAppIcon(GetSystemMetrics(SM_CXSMICON));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  SetWindowTextW(hwnd_, kMainWindowTitle);

  // This early return leaves initialised_ unset, so BuildContents, the auto-switch tick and the
  // device actions stay inactive, and no tray icon is added.
  if (!driver_.StartEventThread(hwnd_)) {
    // Without the HID library the window stays as its template makes it: a bare window that
    // a close request ends.
    ShowWindow(hwnd_, SW_SHOW);
    return true;
  }
  driver_.OpenHidCollection();
  // The mouse is here (start-up checked it); the driver may come up only after us.
  CarryOutHotPlugActions(hwnd_, hotPlug_.OnStartup());

  // The scale goes first because the window takes its size from the scaled picture, which is read
  // right after.
  SetLayoutScale(win::DpiScale::ForWindow(hwnd_));
  ScalePictures(LayoutScale());
  SIZE size = normalPicture_.Size();
  // Centres the window in the primary monitor's full-screen client area. With a picture 822 wide
  // in an area 1920 wide, x becomes (1920 - 822) / 2 = 549.
  int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
  int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  // First-run setup works on the same store profiles_ was built on, so it comes before the table
  // is loaded.
  EnsureFirstRun(store_);
  profiles_.LoadProfileTable(*this);
  AllowMessagesFromOtherPrograms(hwnd_, TrayIcon::TaskbarCreatedMessage());
  AddTrayIcon();
  SetTimer(TIMER_AUTO_SWITCH, kAutoSwitchPeriodMs);
  platform_.RegisterPlugNotification(hwnd_);

  // The length must be filled in before the call. savedPlacement_ keeps the centred position with
  // showCmd set to normal, so RestoreMainWindow brings the window up unminimised; the copy with
  // SW_HIDE is what applies now.
  savedPlacement_.length = sizeof(savedPlacement_);
  GetWindowPlacement(hwnd_, &savedPlacement_);
  savedPlacement_.showCmd = SW_SHOWNORMAL;
  WINDOWPLACEMENT hidden = savedPlacement_;
  hidden.showCmd = SW_HIDE;
  SetWindowPlacement(hwnd_, &hidden);
  // A tool window gets no taskbar button. RestoreMainWindow swaps the two styles back.
  ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
  MarkActiveProfile(profiles_.ActiveIndex());
  initialised_ = true;
  // No focus yet: it would activate the hidden window and its input method (which loads COM);
  // the first show activates the window, and the dialog then gives its first control the focus.
  return false;
}

// Clears the bits of `remove`, then sets those of `add`, so a bit given in both ends up set.
void CT9MouseDlg::ModifyStyleEx(DWORD remove, DWORD add) const {
  LONG ex = GetWindowLongW(hwnd_, GWL_EXSTYLE);
  SetWindowLongW(hwnd_, GWL_EXSTYLE, (ex & ~static_cast<LONG>(remove)) | static_cast<LONG>(add));
}

// The one rectangle serves twice: it places the button and goes with the window-sized pictures,
// from which the button takes its looks.
void CT9MouseDlg::CreateBitmapButton(CGDIBitmapBtn& button, const RECT& rect,
                                     const std::wstring& text, const std::wstring& tip) {
  button.CreateButton(hwnd_, 0, rect);
  button.ReferPictures(&normalPicture_, &hoverPicture_, &pressedPicture_, &normalPicture_, rect);
  button.SetText(text);
  if (!tip.empty()) button.SetToolTip(tip);
  // A button without caption is named by its tooltip.
  if (text.empty()) controls::SetAccessibleName(button.Handle(), tip);
}

// Creates the controls and pages once, on first need. built_ is set before the work starts, so a
// call arriving while the controls are being created returns at once.
void CT9MouseDlg::BuildContents() {
  if (built_ || !initialised_) return;
  built_ = true;
  win::UseCommonControls();
  CreateControls();
  // What the profile set meanwhile is in the controls' objects; the windows take it now.
  RefreshMainWindow();
  ShowPage(shownPage_);
}

void CT9MouseDlg::CreateControls() {
  CreateBitmapButton(minimiseButton_, kMinimiseRect, L"", L"");
  CreateBitmapButton(closeButton_, kCloseRect, L"", L"");
  // Must follow CreateBitmapButton: these two have neither caption nor tooltip, so it has just
  // given them an empty accessible name.
  controls::SetAccessibleName(minimiseButton_.Handle(), LangText(u"str_window_minimise"));
  controls::SetAccessibleName(closeButton_.Handle(), LangText(u"str_window_close"));
  const char16_t* tabTips[4] = {u"str_mouse_page", u"str_performance_page", u"str_led_page",
                                u"str_macro_page"};
  for (int i = 0; i < 4; ++i) {
    pageTabs_[i].twoStateMode = true;
    CreateBitmapButton(pageTabs_[i], kTabRects[i], L"", LangText(tabTips[i]));
  }

  for (int k = 0; k < 5; ++k) {
    const std::vector<POINT>& outline = kProfileOutlines[k];
    // Makes the keys str_profile1 to str_profile5; k = 2 gives str_profile3.
    std::u16string key = u"str_profile" + std::u16string(1, static_cast<char16_t>(u'1' + k));
    CIrrButton& button = profileButtons_[k];
    button.twoStateMode = true;
    button.normalTextColour = kCaptionGrey;
    button.hoverTextColour = RGB(255, 255, 255);
    button.pressedTextColour = RGB(255, 255, 255);
    button.CreateFromPolygon(LangText(key), outline.data(), outline.size(), hwnd_);
    button.ReferPictures(&normalPicture_, &pressedPicture_, &hoverPicture_, &normalPicture_);
    button.SetToolTip(LangText(key));
  }

  autoSwitchToggle_.twoStateMode = true;
  CreateBitmapButton(autoSwitchToggle_, kAutoSwitchRect, L"", LangText(u"str_autopath"));
  programLabel_.CreateButton(hwnd_, 0, kProgramLabelRect, L"");
  programLabel_.ReferPictures(&pressedPicture_, &hoverPicture_, &pressedPicture_, &pressedPicture_,
                              kProgramLabelRect);

  for (CGDIBitmapBtn* button : {&resetButton_, &applyButton_}) {
    button->normalTextColour = RGB(255, 255, 255);
    button->hoverTextColour = kCaptionGrey;
    button->pressedTextColour = kCaptionGrey;
  }
  CreateBitmapButton(resetButton_, kResetRect, LangText(u"str_reset"), LangText(u"str_reset"));
  CreateBitmapButton(applyButton_, kApplyRect, LangText(u"str_apply"), LangText(u"str_apply"));

  nameBox_.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kNameBoxRect, hwnd_,
                  kNameBoxId);
  // Caps typed names at 50 characters, well inside the 260-character buffer ApplyByUser reads them
  // into.
  SendMessageW(nameBox_, EM_LIMITTEXT, 50, 0);
  nameBoxBrush_.Reset(CreateSolidBrush(kNameBoxBackground));
  // Needs the name box to exist, since it sends it the new font.
  MakeScaledLooks();

  const PageContext context{folder_, profiles_, macros_, hook_, *this,
                            [this] { RelabelMacroSlots(); }};
  // The order is fixed by use: index 0 is asked for Busy and macro labels, index 3 for ending a
  // recording, indices 0 to 2 are refreshed from the profile, and ShowPage's page numbers are
  // these indices plus one.
  pages_ = {MakeMousePage(context), MakePerformancePage(context), MakeLightingPage(context),
            MakeMacroPage(context)};
  for (auto& page : pages_) page->CreateIn(hwnd_, &normalPicture_);
}

// Makes the fonts that depend on the layout scale, at creation and again whenever the scale
// changes. Before BuildContents there is no name box to take the font; CreateControls then calls
// this again.
void CT9MouseDlg::MakeScaledLooks() {
  const win::DpiScale scale = LayoutScale();
  textFont_ = scale.MakeFont(14, 300, L"MS Shell Dlg");
  // The template's font as the dialog made it, its height at the layout scale.
  LOGFONTW face{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)), sizeof(face), &face);
  // A negative lfHeight gives the character height rather than the cell height, and scaling keeps
  // the sign: at 192 DPI, -11 becomes -22.
  face.lfHeight = scale.Px(kNameBoxFontHeight);
  nameBoxFont_ = win::Font(CreateFontIndirectW(&face));
  SendMessageW(nameBox_, WM_SETFONT, reinterpret_cast<WPARAM>(nameBoxFont_.Get()), TRUE);
}

// The page pointers are null until CreateControls and again after Shutdown, hence the test.
void CT9MouseDlg::ScalePictures(win::DpiScale scale) {
  for (win::SkinPicture* picture : {&normalPicture_, &hoverPicture_, &pressedPicture_}) {
    picture->SetScale(scale);
  }
  for (auto& page : pages_) {
    if (page) page->ScalePictures(scale);
  }
}

void CT9MouseDlg::OnLayoutScaleChanged() { MakeScaledLooks(); }

// The pictures take the new scale before the controls are laid out again, because the controls
// draw from them. When the scale is unchanged only the position is applied.
void CT9MouseDlg::OnDpiChanged(win::DpiScale scale, const RECT& suggested) {
  if (scale != LayoutScale()) {
    ScalePictures(scale);
    ChangeLayoutScale(scale);
  }
  // The window keeps its picture's size; the system's rectangle tells where.
  const SIZE size = normalPicture_.Size();
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // A restore from the tray brings it back there, at its new size.
  WINDOWPLACEMENT now{};
  now.length = sizeof(now);
  // Only the rectangle is taken over; showCmd stays at normal, so a restore does not repeat a
  // minimised or hidden state.
  if (GetWindowPlacement(hwnd_, &now)) savedPlacement_.rcNormalPosition = now.rcNormalPosition;
}

// Pages are numbered from 1, while tabs and pages_ count from 0: page 4 checks pageTabs_[3] and
// shows pages_[3]. Every change of page also ends a running macro recording.
void CT9MouseDlg::ShowPage(int page) {
  shownPage_ = page;
  for (int i = 0; i < 4; ++i) {
    pageTabs_[i].SetChecked(i == page - 1);
    if (pages_[i] && pages_[i]->Handle()) ShowWindow(pages_[i]->Handle(), i == page - 1 ? SW_SHOW : SW_HIDE);
  }
  // Pages 1 to 3 edit the active profile. On the macro page the profile buttons, name box, reset,
  // apply and auto-switch controls are disabled.
  const BOOL enable = page <= 3;
  EnableWindow(programLabel_.Handle(), enable);
  EnableWindow(autoSwitchToggle_.Handle(), enable);
  for (CIrrButton& b : profileButtons_) EnableWindow(b.Handle(), enable);
  EnableWindow(applyButton_.Handle(), enable);
  EnableWindow(resetButton_.Handle(), enable);
  EnableWindow(nameBox_, enable);
  StopMacroCapture();
}

// Copies the active profile into the controls. Until CreateControls has run there is no name box
// and the call does nothing; BuildContents repeats it once the windows exist. The macro page is
// left out.
void CT9MouseDlg::RefreshMainWindow() {
  if (!nameBox_) return;
  SetWindowTextW(nameBox_, Wide(profiles_.Active().profileName).c_str());
  const ProfileEntry& entry = profiles_.ActiveEntry();
  ShowAutoSwitchProgram(entry.programName, autoSwitchToggle_.checked);
  for (int i = 0; i < 3; ++i) {
    if (pages_[i]) pages_[i]->RefreshFromProfile();
  }
}

// Shows the window from the tray, or does nothing while the mouse is unplugged. Contents and
// values are brought up to date while it is still hidden, so it appears complete.
void CT9MouseDlg::RestoreMainWindow() {
  if (!IsMousePresent(platform_.Devices())) return;
  BuildContents();
  RefreshMainWindow();
  ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
  // The taskbar takes notice of the changed extended style when the window is hidden and shown
  // again, so the hide is needed even if the window is already visible.
  ShowWindow(hwnd_, SW_HIDE);
  Sleep(1);
  SetWindowPlacement(hwnd_, &savedPlacement_);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

// The close button lands here too: it hides the window and the program keeps running. The tray
// menu's exit command goes to Shutdown instead.
void CT9MouseDlg::HideMainWindow() {
  ShowWindow(hwnd_, SW_HIDE);
  StopMacroCapture();
}

// Gives up the decoded pictures but keeps the SkinPicture objects, because the buttons and pages
// hold pointers to them.
void CT9MouseDlg::ReleasePicturesWhileHidden() {
  for (auto& page : pages_) {
    if (page) page->ReleasePictures();
  }
  for (win::SkinPicture* picture : {&normalPicture_, &hoverPicture_, &pressedPicture_}) {
    picture->Release();
  }
}

// Can be called at any stage: before the pages exist and after Shutdown has reset them it does
// nothing.
void CT9MouseDlg::StopMacroCapture() {
  if (pages_[3]) pages_[3]->EndRecording();
}

// GetModuleHandleW finds the library only if the process has already loaded it, so the lookup is
// repeated on later calls until it succeeds; the function pointer is then kept.
void CT9MouseDlg::CloseSkinnedMenu() {
  if (!destroyCorvel_) {
    HMODULE corvel = GetModuleHandleW(L"Corvel.dll");
    destroyCorvel_ = ResolveExport<DestroyCorvelFn>(corvel, "DestroyCorvel");
  }
  if (destroyCorvel_) destroyCorvel_();
}

// Uses the slot index twice: the record tells whether the slot holds a macro, the table entry
// gives that macro's id. A slot whose macro cannot be loaded keeps its old label.
void CT9MouseDlg::RelabelMacroSlots() {
  ProfileRecord& record = profiles_.Active();
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    if (record.buttons[slot].functionCode != kFunctionMacro) continue;
    if (auto macro = macros_.LoadMacro(profiles_.ActiveEntry().macroIds[slot])) {
      record.buttons[slot].label = macro->name;
    }
  }
  if (pages_[0]) pages_[0]->RelabelMacroSlots();
}

// Checks one profile button and clears the others. shownProfile_, set here, decides which table
// entry the auto-switch controls and the reset edit.
void CT9MouseDlg::MarkActiveProfile(size_t index) {
  for (size_t i = 0; i < profileButtons_.size(); ++i) profileButtons_[i].SetChecked(i == index);
  shownProfile_ = index;
}

void CT9MouseDlg::ShowAutoSwitchToggle(bool on) { autoSwitchToggle_.SetChecked(on); }

void CT9MouseDlg::ShowAutoSwitchProgram(std::u16string_view programName, bool visible) {
  programLabel_.SetText(Wide(programName));
  ShowWindow(programLabel_.Handle(), visible ? SW_SHOW : SW_HIDE);
}

// Tells whether a dialog is up whose outcome still has to land somewhere. While it is true,
// profile buttons and Shutdown refuse, and the auto-switch tick is told so. The cheap marks are
// tested first; a disabled main window counts too, since a modal dialog disables its owner.
bool CT9MouseDlg::ModalWindowOpen() const {
  if (mainDialogOpen || infoDialogOpen || promptsOpen_ > 0 || !IsWindowEnabled(hwnd_)) return true;
  if (pages_[0] && pages_[0]->Busy()) return true;
  // A message box or dialog of this thread that none of the marks above knows of (one
  // without owner, or a page's own).
  OpenDialogScan scan{hwnd_, false};
  EnumThreadWindows(GetCurrentThreadId(), FindOtherOpenDialog, reinterpret_cast<LPARAM>(&scan));
  return scan.found;
}

// The writer, the progress window and the link live on the stack for the length of this call and
// are passed by reference. A null progress pointer means an upload without a window.
bool CT9MouseDlg::UploadActiveProfile(bool withProgress) {
  StoredMacroSlotWriter writer(macros_, driver_.Channel(), pacer_);
  ProgressWindow progress(hwnd_);
  ApplyProfileLink link{platform_.Devices(), driver_.Channel(), pacer_, pointer_};
  return ApplyActiveProfile(link, profiles_, writer, hwnd_, withProgress ? &progress : nullptr).ok();
}

void CT9MouseDlg::ApplyProfile(bool withProgressWindow) { UploadActiveProfile(withProgressWindow); }

void CT9MouseDlg::ApplyByUser() {
  wchar_t name[260] = {};
  GetWindowTextW(nameBox_, name, 260);
  profiles_.Active().profileName = Utf16(name);
  // Counts prompts so far. If the upload raises one through ShowMessage or ShowInformation, say
  // from 3 to 4, the general failure message below is left out.
  const int shownBefore = promptsShown_;
  // A failed save tells the user itself; one failure is one message.
  if (!UploadActiveProfile(true) && promptsShown_ == shownBefore) {
    ShowInformation(hwnd_, LanguageText(u"str_msg4"), false);
  }
}

// After confirmation, resets the record, then the entry's macro ids, tied program and name, and
// shows the result before uploading it.
void CT9MouseDlg::ResetByUser() {
  mainDialogOpen = true;
  bool confirmed = ShowInformation(hwnd_, LanguageText(u"str_resetinfo"), true);
  mainDialogOpen = false;
  if (!confirmed) return;
  profiles_.ResetProfile();
  profiles_.ActiveEntry().macroIds = {};
  profiles_.Table().entries[shownProfile_].programName.clear();
  profiles_.Active().profileName = profiles_.ActiveEntry().displayName;
  RefreshMainWindow();
  Invalidate();
  // Paints at once, so the user sees the reset values before the upload occupies this thread.
  UpdateWindow(hwnd_);
  const int shownBefore = promptsShown_;
  if (!UploadActiveProfile(true) && promptsShown_ == shownBefore) {
    ShowInformation(hwnd_, LanguageText(u"str_msg4"), false);
  }
}

// Finds the control by its window handle. A click on a profile button falls through to the loop at
// the end.
void CT9MouseDlg::OnCommandFrom(HWND control) {
  if (control == closeButton_.Handle()) {
    HideMainWindow();
  } else if (control == minimiseButton_.Handle()) {
    ShowWindow(hwnd_, SW_MINIMIZE);
    StopMacroCapture();
  } else if (control == pageTabs_[0].Handle()) {
    pageTabs_[0].SetChecked(true);
    // Macros may have been renamed on the macro page, so the labels are rewritten before the mouse
    // page appears.
    RelabelMacroSlots();
    ShowPage(1);
  } else if (control == pageTabs_[1].Handle()) {
    ShowPage(2);
  } else if (control == pageTabs_[2].Handle()) {
    ShowPage(3);
  } else if (control == pageTabs_[3].Handle()) {
    ShowPage(4);
  } else if (control == resetButton_.Handle()) {
    ResetByUser();
  } else if (control == applyButton_.Handle()) {
    ApplyByUser();
  } else if (control == autoSwitchToggle_.Handle()) {
    OnAutoSwitchToggle();
  } else if (control == programLabel_.Handle()) {
    OnProgramLabel();
  } else {
    for (size_t k = 0; k < profileButtons_.size(); ++k) {
      if (control != profileButtons_[k].Handle()) continue;
      // A dialog's choice lands on the profile shown when it opened.
      if (ModalWindowOpen()) {
        // Puts the check mark back on the active profile, since the switch was refused.
        MarkActiveProfile(profiles_.ActiveIndex());
        return;
      }
      // The clicked button is marked before the switch and the mark is undone if it fails: with
      // profile 1 active, a failed switch to 3 ends with 1 marked again.
      MarkActiveProfile(k);
      if (!profiles_.SwitchProfile(k, *this, nullptr)) MarkActiveProfile(profiles_.ActiveIndex());
    }
  }
}

// Builds a fresh snapshot on each call, so edits to the table count at the next tick. Entries
// without the right magic are included but flagged, which keeps the indices equal to the profile
// numbers.
TiedPrograms CT9MouseDlg::TiedProgramsOfTable() const {
  TiedPrograms tied;
  for (size_t i = 0; i < tied.size(); ++i) {
    const ProfileEntry& e = profiles_.Table().entries[i];
    tied[i] = {e.magic == kProfileEntryMagic, e.autoSwitch != 0, e.programName};
  }
  return tied;
}

// The foreground program is passed as a function, so Tick decides whether to look it up. An empty
// result means no switch; a failed switch is reported back with its outcome.
void CT9MouseDlg::OnAutoSwitchTick() {
  auto next = autoSwitch_.Tick(TiedProgramsOfTable(), static_cast<int>(profiles_.ActiveIndex()),
                               [] { return GetForegroundProgramName(); }, ModalWindowOpen());
  if (!next) return;
  SwitchResult switched = profiles_.SwitchProfile(*next, *this, this);
  if (!switched) autoSwitch_.SwitchFailed(*next, switched.outcome);
}

// Returns false both on cancel and when the system dialog is unavailable, and leaves fileName
// untouched then. Callers get what FileNameOf takes from the picked path, not the path itself.
bool CT9MouseDlg::PickProgram(std::u16string& fileName) {
  wchar_t path[MAX_PATH] = L"*.exe";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = hwnd_;
  // The filter list must end in two null characters: one is written out, the literal supplies the
  // other.
  ofn.lpstrFilter = L"exe(*.exe)\0*.exe\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = L"exe";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
  using OpenFileNameFn = BOOL(WINAPI*)(OPENFILENAMEW*);
  auto open = win::SystemLibrary::Kept<OpenFileNameFn>(L"comdlg32.dll", "GetOpenFileNameW");
  if (!open) return false;
  // The picker pumps messages, so the mark keeps profile clicks, auto-switching and exit from
  // changing the table beneath it.
  mainDialogOpen = true;
  bool chosen = open(&ofn) != 0;
  mainDialogOpen = false;
  if (chosen) fileName = FileNameOf(Utf16(path));
  return chosen;
}

void CT9MouseDlg::OnAutoSwitchToggle() {
  // This reference is held while the picker runs. It still means the shown profile afterwards,
  // because profile clicks are refused as long as a dialog is open.
  ProfileEntry& entry = profiles_.Table().entries[shownProfile_];
  if (autoSwitchToggle_.checked) {
    entry.programName.clear();
    ShowWindow(programLabel_.Handle(), SW_HIDE);
    autoSwitchToggle_.SetChecked(false);
    entry.autoSwitch = 0;
    return;
  }
  // Shows the toggle as on while the user picks; each path that ends without a program sets it
  // back.
  autoSwitchToggle_.SetChecked(true);
  std::u16string program;
  if (!PickProgram(program)) {
    autoSwitchToggle_.SetChecked(false);
    return;
  }
  if (ProgramNameTaken(TiedProgramsOfTable(), program)) {
    autoSwitchToggle_.SetChecked(false);
    ShowInformation(hwnd_, LanguageText(u"str_msg7"), false);
    return;
  }
  entry.programName = program;
  ShowAutoSwitchProgram(program, true);
  // Set after the name is stored, so an entry is not enabled here while its program name is
  // missing.
  entry.autoSwitch = 1;
  autoSwitch_.ClearRejections();
}

// Replaces the tied program and leaves autoSwitch as it is. A cancelled or already taken choice
// changes nothing.
void CT9MouseDlg::OnProgramLabel() {
  std::u16string program;
  if (!PickProgram(program)) return;
  if (ProgramNameTaken(TiedProgramsOfTable(), program)) {
    ShowInformation(hwnd_, LanguageText(u"str_msg7"), false);
    return;
  }
  profiles_.Table().entries[shownProfile_].programName = program;
  programLabel_.SetText(Wide(program));
  autoSwitch_.ClearRejections();
}

void CT9MouseDlg::OnTrayCallback(LPARAM event) {
  if (event == WM_MOUSEMOVE) {
    BuildContents();  // a double-click may follow
  } else if (event == kTrayDoubleClick) {
    RestoreMainWindow();
  } else if (event == kTrayRightUp) {
    ShowTrayMenu();
  }
}

void CT9MouseDlg::ShowTrayMenu() {
  // The menu is given pointers to these two items, so they must live until Track has returned.
  XPMenuItem config{kConfigIcon, kConfigIcon, LangText(u"str_config")};
  XPMenuItem exit{kExitIcon, kExitIcon, LangText(u"str_exit")};
  CXPMenu menu;
  menu.AppendItem(kCommandRestore, &config);
  menu.AppendItem(kCommandExit, &exit);
  // A popup menu opened from a tray icon closes on a click elsewhere only if its owner is the
  // foreground window.
  SetForegroundWindow(hwnd_);
  POINT at;
  GetCursorPos(&at);
  UINT chosen = menu.Track(hwnd_, at);
  if (chosen == kCommandRestore || chosen == kCommandExit) CloseSkinnedMenu();
  if (chosen == kCommandRestore) RestoreMainWindow();
  if (chosen == kCommandExit) Shutdown();
}

// The add can fail, for instance while the taskbar is not ready yet; a timer then retries until
// OnTrayRetryTimer succeeds.
void CT9MouseDlg::AddTrayIcon() {
  // The taskbar lies on the primary monitor, whose DPI is the system's.
  trayEverAdded_ = tray_.Add(hwnd_, WM_TRAY_CALLBACK, kApplicationIcon, win::DpiScale::ForSystem(),
                             LangText(u"str_program_title"), LangText(u"str_program_title"));
  if (trayEverAdded_) return;
  SetTimer(TIMER_TRAY_RETRY, kTrayRetryPeriodMs);
}

void CT9MouseDlg::OnTrayRetryTimer() {
  // The first add that works still shows the start-up balloon.
  if (tray_.AddAgain(!trayEverAdded_)) KillTimer(TIMER_TRAY_RETRY);
  // Once true this stays true, so later re-adds, such as after a shell restart, come without the
  // balloon.
  trayEverAdded_ = trayEverAdded_ || tray_.Added();
}

void CT9MouseDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
  auto notice = ReadDeviceChange(wParam, lParam);
  // An empty result means the notice does not concern the plug handling.
  if (!notice) return;
  HotPlugActions actions = notice->arrival ? hotPlug_.OnDeviceArrival(notice->deviceName)
                                           : hotPlug_.OnDeviceRemoval(notice->deviceName);
  CarryOutHotPlugActions(hwnd_, actions);
  if (actions.hideMainWindow) StopMacroCapture();
}

void CT9MouseDlg::OnReconnectTimer() { CarryOutHotPlugActions(hwnd_, hotPlug_.OnReconnectTick()); }

// Ends the program in order: recording, other windows, device channel, pages, tray icon, then the
// dialog itself, whose DoModal returns to the application. If a dialog is open the request is
// dropped, not queued.
void CT9MouseDlg::Shutdown() {
  // Ending now would destroy the pages under a running box, which then returns into them.
  if (ModalWindowOpen()) return;
  StopMacroCapture();  // a running recording is saved as when the page is left
  for (std::u16string_view title : kWindowsClosedOnRemoval) {
    // Posted rather than sent, so a window that does not respond cannot hold up the exit.
    if (HWND other = FindWindowW(nullptr, Wide(title).c_str())) PostMessageW(other, WM_CLOSE, 0, 0);
  }
  driver_.Channel().CloseChannel();
  for (auto& page : pages_) {
    if (page) page->DestroyWindow();
    // The null pointer turns later calls such as StopMacroCapture into no-ops.
    page.reset();
  }
  // Stopped before the icon is removed, so that a late tick cannot add it again.
  KillTimer(TIMER_TRAY_RETRY);
  tray_.Remove();
  EndDialog(IDCANCEL);
}

void CT9MouseDlg::Paint() {
  // Created before the early returns because it validates the window; without it Windows would
  // keep sending WM_PAINT.
  win::PaintDC dc(hwnd_);
  if (IsIconic(hwnd_)) {
    RECT r = ClientRect();
    DrawIcon(dc, (r.right - GetSystemMetrics(SM_CXICON)) / 2,
             (r.bottom - GetSystemMetrics(SM_CYICON)) / 2, icon_);
    return;
  }
  if (!normalPicture_.Exists()) return;
  {
    // The block ends before the text is drawn: `keep` is destroyed ahead of `source`, so the
    // bitmap is deselected before its DC goes.
    win::MemoryDC source(dc);
    win::Selection keep(source, normalPicture_.Get());
    SIZE size = normalPicture_.Size();
    BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  }
  win::Selection font(dc, textFont_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kPaintedTextColour);
  DrawPaintedLabels(dc, kPaintedTexts, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP,
                    LayoutScale());
}

bool CT9MouseDlg::PreTranslateMessage(MSG& message) {
  if (IsSwallowedKey(message)) return true;
  return win::Dialog::PreTranslateMessage(message);
}

void CT9MouseDlg::ShowMessage(OwnerWindow owner, std::u16string_view title, std::u16string_view text) {
  ++promptsShown_;
  // A counter rather than a flag, because a box pumps messages and a second one may open above it.
  ++promptsOpen_;
  MessageBoxW(static_cast<HWND>(const_cast<void*>(owner)), Wide(text).c_str(), Wide(title).c_str(),
              MB_OK);
  --promptsOpen_;
}

// True only for OK; cancelling or closing the dialog gives false. Callers that pass withCancel as
// false ignore the result.
bool CT9MouseDlg::ShowInformation(OwnerWindow owner, std::u16string_view text, bool withCancel) {
  ++promptsShown_;
  infoDialogOpen = true;
  CInfoDlg dialog;
  dialog.messageText = Wide(text);
  dialog.twoButtons = withCancel;
  INT_PTR result = dialog.DoModal(static_cast<HWND>(const_cast<void*>(owner)));
  infoDialogOpen = false;
  return result == IDOK;
}

bool CT9MouseDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  static const UINT liveGdiOwnersQuery = RegisterWindowMessageW(kLiveGdiOwnersMessage);
  // The number is assigned at run time by RegisterWindowMessageW, so it cannot be a case label.
  if (message == liveGdiOwnersQuery) {
    result = win::liveGdiOwners;
    return true;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return true;
    case WM_ERASEBKGND:
      // The skin covers every pixel; the bare window of a start-up without the HID library
      // has none and is erased as any dialog.
      if (!normalPicture_.Exists()) return win::Dialog::OnMessage(message, wParam, lParam, result);
      result = TRUE;
      return true;
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<LRESULT>(icon_);
      return true;
    case WM_LBUTTONDOWN:
      CloseSkinnedMenu();
      ReleaseCapture();
      // Pretending the press hit the caption lets the system move the window, which the user can
      // so drag by any bare part of the skin. The capture has to be released first.
      SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // what a disabled edit asks
      if (reinterpret_cast<HWND>(lParam) != nameBox_) return false;
      SetTextColor(reinterpret_cast<HDC>(wParam), kCaptionGrey);
      SetBkColor(reinterpret_cast<HDC>(wParam), kNameBoxBackground);
      // Windows paints with this brush after the call returns, so it is a member and not a local.
      result = reinterpret_cast<LRESULT>(nameBoxBrush_.Get());
      return true;
    case WM_TIMER:
      if (wParam == TIMER_AUTO_SWITCH && initialised_) OnAutoSwitchTick();
      if (wParam == TIMER_RECONNECT) OnReconnectTimer();
      if (wParam == TIMER_TRAY_RETRY) OnTrayRetryTimer();
      return true;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // Watches however the window disappears, including ways that bypass HideMainWindow, so
      // recording does not run on unseen.
      if (WindowWentAway(message, wParam, lParam)) StopMacroCapture();
      return win::Dialog::OnMessage(message, wParam, lParam, result);
    case WM_TRAY_CALLBACK:
      OnTrayCallback(lParam);
      return true;
    case WM_DEVICE_EVENT:
      // Before this point is reached no profile is loaded. For example 0x4000D200 has all mask
      // bits, slot 2 and kind 0xD0, so the program stored in slot 2 of the active profile is
      // opened.
      if (initialised_) {
        RunDeviceEventAction(
            static_cast<uint32_t>(wParam),
            [this](int slot) { return profiles_.Active().buttons[slot].function.path; }, shell_);
      }
      return true;
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam, lParam);
      result = TRUE;
      return true;
    case WM_HIDE_CONFIG:
      HideMainWindow();
      return true;
    case WM_DPICHANGED:
      OnDpiChanged(win::DpiScale::FromDpiChanged(wParam), *reinterpret_cast<const RECT*>(lParam));
      return true;
    case WM_SHOWWINDOW:
      // Returns false below so that the default handling of the show or hide still takes place.
      if (wParam == FALSE && initialised_) PostMessageW(hwnd_, WM_HIDDEN_SETTLED, 0, 0);
      return false;
    case WM_HIDDEN_SETTLED:
      if (!IsWindowVisible(hwnd_)) ReleasePicturesWhileHidden();
      return true;
    case WM_SHOW_CONFIG:
      RestoreMainWindow();
      return true;
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Other owner-drawn controls are left to the default handling.
      if (item->CtlType != ODT_MENU) return false;
      CXPMenu::MeasureItem(*item, LayoutScale());
      result = TRUE;
      return true;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_MENU) return false;
      CXPMenu::DrawItem(*item, LayoutScale());
      result = TRUE;
      return true;
    }
    case WM_COMMAND:
      // Commands without a control handle come from a menu. This does the same as the end of
      // ShowTrayMenu.
      if (lParam == 0 && (LOWORD(wParam) == kCommandRestore || LOWORD(wParam) == kCommandExit)) {
        CloseSkinnedMenu();
        if (LOWORD(wParam) == kCommandRestore) RestoreMainWindow();
        if (LOWORD(wParam) == kCommandExit) Shutdown();
        return true;
      }
      // Drops other control-less commands and the name box's own notifications, so typing a name
      // does not close the skinned menu.
      if (lParam == 0 || reinterpret_cast<HWND>(lParam) == nameBox_) return true;
      CloseSkinnedMenu();
      // An owner-drawn button reports a double-click as a second notification of its own:
      // only the click acts.
      if (HIWORD(wParam) != BN_CLICKED) return true;
      OnCommandFrom(reinterpret_cast<HWND>(lParam));
      return true;
    default:
      // Registration returns 0 on failure, and 0 is also WM_NULL; without the second test a
      // WM_NULL would pass for a shell restart.
      if (message == TrayIcon::TaskbarCreatedMessage() && message != 0) {
        // The shell restarted and lost every icon.
        if (initialised_ && !tray_.AddAgain(!trayEverAdded_)) {
          SetTimer(TIMER_TRAY_RETRY, kTrayRetryPeriodMs);
        }
        trayEverAdded_ = trayEverAdded_ || tray_.Added();
        return true;
      }
      return win::Dialog::OnMessage(message, wParam, lParam, result);
  }
}

}  // namespace t7
