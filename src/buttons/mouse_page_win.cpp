/*
 * Runs the page on which each control of the mouse is given its function. A click on a function
 * button remembers its slot and opens the menu drawn by Corvel.dll; the choice comes back as
 * WM_MENU_CHOICE and is applied to that slot of the active profile, after which the button's label
 * is refreshed. Choices that need more input run their dialogs through the nested Dialogs class,
 * and a busy flag turns away further choices meanwhile. A timer lights the marker of the control
 * under the pointer.
 */
#include "buttons/mouse_page_win.h"

#include <cstring>
#include <vector>

#include "buttons/combo_dlg_win.h"
#include "buttons/path_picker_win.h"
#include "macros/macro_manager_dlg_win.h"
#include "win/text_win.h"

namespace t7 {

namespace {

// The same size as the rectangle below (438 - 96 = 342), so the two must change together.
constexpr SIZE kPageSize{822, 342};
// The page sits under the tabs and ends where the profile buttons begin.
constexpr RECT kMousePageRect{0, 96, 822, 438};
constexpr int kNormalPicture = 135;
constexpr int kHoverPicture = 133;
constexpr int kPressedPicture = 134;

// Entry i belongs to slot i, here and in kMarkerRects, and the slot also indexes the profile's
// buttons; reordering one list would pair a control with the wrong function or marker.
constexpr RECT kFunctionButtonRects[kSlotCount] = {
    {132, 57, 263, 82},   {132, 87, 263, 112},  {132, 115, 263, 141}, {132, 156, 263, 182},
    {132, 185, 263, 211}, {132, 230, 263, 256}, {132, 260, 263, 286},
};
constexpr RECT kMarkerRects[kSlotCount] = {
    {396, 187, 427, 218}, {356, 143, 386, 171}, {433, 122, 463, 152}, {533, 179, 565, 214},
    {600, 149, 635, 180}, {397, 143, 428, 173}, {475, 105, 507, 131},
};

constexpr int kMenuItemHeight = 26;
// COLORREF holds blue, green, red from the high byte down, so 0x676153 is RGB(83, 97, 103), the
// normal text colour of the function buttons.
constexpr COLORREF kMenuText = 0x676153;
constexpr COLORREF kMenuHoverText = 0xFFFFFF;
constexpr COLORREF kMenuAccent = 0xB98C15;
// Four pictures for plain items, then four for items with a submenu; the last of each four repeats
// its first. OpenMenu passes them on by position.
constexpr const wchar_t* kMenuPictures[8] = {
    L"MenuNor.BMP",        L"MenuOver.BMP",        L"MenuDown.BMP",        L"MenuNor.BMP",
    L"MenuNorHaveSub.BMP", L"MenuOverHaveSub.BMP", L"MenuDownHaveSub.BMP", L"MenuNorHaveSub.BMP",
};

// Runs each dialog a choice asks for with the busy flag set meanwhile.
struct BusyWhile {
  explicit BusyWhile(bool& flag) : flag_(flag) { flag_ = true; }
  // Clears the flag on every way out of a dialog. It does not restore an earlier value, so two of
  // these must not be nested.
  ~BusyWhile() { flag_ = false; }
  bool& flag_;
};

}  // namespace

// Lives on the stack of OnMenuChoice for a single choice and borrows the page, which must outlive
// it. A cancelled dialog is reported as nullopt.
class CButtonDlg::Dialogs final : public AssignmentDialogs {
 public:
  explicit Dialogs(CButtonDlg& page) : page_(page) {}

  std::optional<FunctionRecord> RunComboDialog() override {
    BusyWhile busy(page_.busy_);
    CComboDlg dialog(page_.context_.hook);
    if (dialog.DoModal(page_.TopWindow()) != IDOK) return std::nullopt;
    return dialog.record;
  }
  std::optional<MacroManagerChoice> RunMacroManager(uint32_t initialPosition) override {
    BusyWhile busy(page_.busy_);
    CDlgMacro dialog(page_.context_.macros);
    dialog.initialPosition = initialPosition;
    if (dialog.DoModal(page_.TopWindow()) != IDOK) return std::nullopt;
    return MacroManagerChoice{dialog.chosenId, dialog.chosenPosition};
  }
  std::optional<std::u16string> PickFile(const FilePickRequest& request) override {
    BusyWhile busy(page_.busy_);
    return page_.picker_->PickFile(request);
  }
  std::optional<std::u16string> PickFolder() override {
    BusyWhile busy(page_.busy_);
    return page_.picker_->PickFolder();
  }

 private:
  CButtonDlg& page_;
};

CButtonDlg::CButtonDlg(const PageContext& context, std::unique_ptr<PathPicker> picker)
    : ConfiguratorPage(kTemplate, kMousePageRect),
      context_(context),
      picker_(std::move(picker)),
      normal_(kNormalPicture),
      hover_(kHoverPicture),
      pressed_(kPressedPicture) {}

void CButtonDlg::ReleasePictures() {
  for (win::SkinPicture* picture : {&normal_, &hover_, &pressed_}) picture->Release();
}

void CButtonDlg::ScalePictures(win::DpiScale scale) {
  for (win::SkinPicture* picture : {&normal_, &hover_, &pressed_}) picture->SetScale(scale);
}

bool CButtonDlg::OnInitDialog() {
  // The pictures take their scale before the buttons are made to refer to them.
  ScalePictures(LayoutScale());
  const SIZE size = LayoutScale().Size(kPageSize);
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (size_t i = 0; i < kSlotCount; ++i) {
    CGDIBitmapBtn& button = functionButtons_[i];
    button.normalTextColour = RGB(83, 97, 103);
    button.hoverTextColour = RGB(255, 255, 255);
    button.pressedTextColour = RGB(255, 255, 255);
    button.CreateButton(hwnd_, 0, kFunctionButtonRects[i]);
    // The button's place on the page also serves as its place in the pictures, which cover the
    // whole page.
    button.ReferPictures(&normal_, &hover_, &pressed_, &normal_, kFunctionButtonRects[i]);
    CGDIBitmapBtn& marker = markers_[i];
    marker.twoStateMode = true;
    marker.flipOnPress = true;
    marker.CreateButton(hwnd_, 0, kMarkerRects[i]);
    marker.ReferPictures(&normal_, &hover_, &pressed_, &normal_, kMarkerRects[i]);
  }
  RefreshFromProfile();

  // The name is appended directly, so programFolder must end with a backslash.
  HMODULE corvel = LoadLibraryW((context_.programFolder + L"Corvel.dll").c_str());
  createCorvel_ = ResolveExport<CreateCorvelFn>(corvel, "CreateCorvel");
  destroyCorvel_ = ResolveExport<DestroyCorvelFn>(corvel, "DestroyCorvel");
  // The page is of no use without its menu, so it closes. The message is posted, not sent, so that
  // initialisation finishes before the window is destroyed.
  if (!createCorvel_ || !destroyCorvel_) {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    return true;
  }
  // Made only when the constructor was given none, and only now, because it needs the top window.
  if (!picker_) picker_ = std::make_unique<Win32PathPicker>(TopWindow());
  SetTimer(kHoverTimer, 200);
  return true;
}

void CButtonDlg::ShowLabel(size_t slot) {
  const std::wstring label = win::Wide(context_.profiles.Active().buttons[slot].label);
  functionButtons_[slot].SetText(label);
  functionButtons_[slot].SetToolTip(label);
}

void CButtonDlg::RefreshFromProfile() {
  // Before the window exists there are no buttons to label; OnInitDialog calls this again once
  // they are made.
  if (!hwnd_) return;
  for (size_t i = 0; i < kSlotCount; ++i) ShowLabel(i);
}

void CButtonDlg::CloseMenu() const {
  // The pointer stays null when the export was not found, while clicks can still arrive before the
  // posted close.
  if (destroyCorvel_) destroyCorvel_();
}

// The sender is recognised by its window handle; any control other than a function button is
// ignored.
void CButtonDlg::OnCommandFrom(HWND control) {
  for (size_t i = 0; i < kSlotCount; ++i) {
    if (control == functionButtons_[i].Handle()) {
      OpenMenu(static_cast<int>(i));
      return;
    }
  }
}

void CButtonDlg::OpenMenu(int slot) {
  if (!createCorvel_) return;
  // The choice message carries only item and group, so the slot has to be remembered here, and
  // menu_ is kept for its macro ids.
  currentSlot_ = slot;
  menu_ = BuildAssignmentMenu(static_cast<size_t>(slot), context_.macros);
  std::vector<CorvelMenuItem> items(kMenuCapacity);
  // The copy below writes no terminator; the zeros provide it for texts shorter than the field.
  std::memset(items.data(), 0, items.size() * sizeof(CorvelMenuItem));
  for (size_t i = 0; i < menu_.items.size() && i < items.size(); ++i) {
    items[i].parent = menu_.items[i].parent;
    items[i].id = menu_.items[i].id;
    const std::u16string& text = menu_.items[i].text;
    std::copy(text.begin(), text.end(), items[i].text);
  }
  std::wstring paths[8];
  for (int i = 0; i < 8; ++i) paths[i] = context_.programFolder + L"skins\\Menu\\" + kMenuPictures[i];
  createCorvel_(hwnd_, kMenuItemHeight, 0, kMenuText, kMenuHoverText, kMenuAccent,
                paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), paths[3].c_str(),
                paths[4].c_str(), paths[5].c_str(), paths[6].c_str(), paths[7].c_str(),
                items.data(), static_cast<int>(menu_.items.size()));
}

void CButtonDlg::OnMenuChoice(uint32_t item, uint32_t group) {
  // A choice that comes while one of the page's dialogs is up has no menu behind it.
  if (busy_) return;
  // Dialogs pump messages while the choice is applied, so a local copy keeps the slot fixed until
  // its label is shown.
  const int slot = currentSlot_;
  Dialogs dialogs(*this);
  ProfileManager& profiles = context_.profiles;
  // The profile is looked up at each call of the function rather than once, so a switch of the
  // active profile is noticed.
  const AssignmentTarget target{
      [&profiles] { return ShownProfile{profiles.Active(), profiles.ActiveEntry()}; },
      context_.macros, layout_, dialogs, context_.prompts, TopWindow()};
  if (ApplyMenuChoice(target, slot, menu_.macroIds, item, group) == ChoiceOutcome::Assigned) {
    ShowLabel(static_cast<size_t>(slot));
  }
  currentSlot_ = -1;
}

void CButtonDlg::OnHoverTick() {
  POINT pointer{};
  GetCursorPos(&pointer);
  const bool parentInFront = GetForegroundWindow() == GetParent(hwnd_);
  for (size_t i = 0; i < kSlotCount; ++i) {
    RECT box{};
    GetWindowRect(functionButtons_[i].Handle(), &box);
    const bool over = PtInRect(&box, pointer) != 0;
    // Lighting a marker needs the parent window in front, but putting it out does not: a lit
    // marker stays lit under the pointer when another window comes forward. SetChecked is called
    // only on a change, not at every tick.
    if (over && parentInFront && !markers_[i].checked) {
      markers_[i].SetChecked(true);
    } else if (!over && markers_[i].checked) {
      markers_[i].SetChecked(false);
    }
  }
}

void CButtonDlg::Paint(HDC dc) {
  if (!normal_.Exists()) return;
  win::MemoryDC source(dc);
  win::Selection keep(source, normal_.Get());
  const SIZE size = LayoutScale().Size(kPageSize);
  // BitBlt does not stretch, so this relies on the picture already having the layout scale.
  BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
}

bool CButtonDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_PAINT: {
      win::PaintDC dc(hwnd_);
      Paint(dc);
      return true;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return true;
    // Reports the background as erased, since the picture covers it and erasing first would
    // flicker.
    case WM_ERASEBKGND:
      result = TRUE;
      return true;
    case WM_TIMER:
      if (wParam == kHoverTimer) OnHoverTick();
      return true;
    case WM_LBUTTONDOWN:
      CloseMenu();
      return true;
    case WM_MENU_CHOICE:
      // The menu goes before the choice is handled, so it is not left standing behind a dialog.
      CloseMenu();
      OnMenuChoice(LOWORD(wParam), LOWORD(lParam));
      return true;
    case WM_CLOSE:
      DestroyWindow();
      return true;
    case WM_COMMAND:
      // An open menu is closed first, as the same click may open another.
      CloseMenu();
      if (lParam) OnCommandFrom(reinterpret_cast<HWND>(lParam));
      return ConfiguratorPage::OnMessage(message, wParam, lParam, result);
    default:
      return ConfiguratorPage::OnMessage(message, wParam, lParam, result);
  }
}

std::unique_ptr<ConfiguratorPage> MakeMousePage(const PageContext& context) {
  return std::make_unique<CButtonDlg>(context);
}

}  // namespace t7
