// The information dialog run modally through the framework's own loop: Enter, Esc, the
// buttons and the close box in both forms.
#include <gtest/gtest.h>

#include "controls/info_dlg_win.h"
#include "fixtures_win.h"
#include "text/language.h"

namespace t7 {
namespace {

enum class Act { Enter, Escape, OkButton, CancelButton, CloseBox };

// What the running dialog is made to do, from a thread timer that the modal loop dispatches.
struct Script {
  CInfoDlg* dialog = nullptr;
  Act act = Act::Enter;
  bool done = false;
  int ticks = 0;
  std::wstring title;
  int okLeft = -1;
  bool cancelExists = false;
};
// A timer callback receives no user data, so Drive finds its script here. It must be set before
// the timer starts and cleared only after the timer is killed.
Script* running = nullptr;

void Click(HWND button) {
  // Posted rather than sent, so the click passes through the modal loop's queue and Drive returns
  // before the dialog reacts. The point (3, 3) is in the button's own client coordinates.
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *running;
  // 250 ticks of 20 ms are about five seconds, and -2 matches no expected result, so the case
  // fails.
  if (++s.ticks > 250) s.dialog->EndDialog(-2);  // a test that went wrong ends, it never hangs
  HWND dialog = s.dialog->Handle();
  if (s.done || dialog == nullptr || !IsWindowVisible(dialog)) return;
  // Set before acting, so later ticks that arrive while the dialog is closing don't repeat the
  // action.
  s.done = true;
  s.title = s.dialog->Text();
  RECT ok{};
  GetWindowRect(s.dialog->okButton, &ok);
  // Maps the rectangle's two corners from screen to dialog coordinates, which makes okLeft
  // independent of where the dialog opened.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
  s.okLeft = ok.left;
  s.cancelExists = s.dialog->cancelButton.Handle() != nullptr;
  switch (s.act) {
    case Act::Enter:
      PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
      break;
    case Act::Escape:
      PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
      break;
    case Act::OkButton:
      Click(s.dialog->okButton);
      break;
    case Act::CancelButton:
      Click(s.dialog->cancelButton);
      break;
    case Act::CloseBox:
      Click(s.dialog->closeBox);
      break;
  }
}

TEST(InfoDialog, EndsWithOkOrCancelInBothForms) {
  fixtures::App();
  SetLanguageText(u"str_ok", u"OK");
  SetLanguageText(u"str_cancel", u"Cancel");
  struct Case {
    bool twoButtons;
    Act act;
    INT_PTR result;
  };
  // Esc and the close box answer IDCANCEL even in the form that has only OK; Enter answers IDOK in
  // both.
  const Case cases[] = {
      {false, Act::Enter, IDOK},           {false, Act::Escape, IDCANCEL},
      {false, Act::OkButton, IDOK},        {false, Act::CloseBox, IDCANCEL},
      {true, Act::Enter, IDOK},            {true, Act::Escape, IDCANCEL},
      {true, Act::CancelButton, IDCANCEL}, {true, Act::CloseBox, IDCANCEL},
      {true, Act::OkButton, IDOK},
  };
  fixtures::Host owner;
  ASSERT_TRUE(owner.Open(L"InfoOwner", 0, 0, 100, 100));
  for (const Case& c : cases) {
    CInfoDlg dialog;
    dialog.twoButtons = c.twoButtons;
    dialog.messageText = L"The profile could not be written.";
    Script script;
    script.dialog = &dialog;
    script.act = c.act;
    running = &script;
    // With no window given, the timer belongs to the thread, and its ticks are dispatched by the
    // loop inside DoModal.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &Drive);
    INT_PTR result = dialog.DoModal(owner);
    KillTimer(nullptr, timer);
    running = nullptr;
    EXPECT_EQ(result, c.result) << "two buttons " << c.twoButtons << " act " << int(c.act);
    EXPECT_EQ(script.title, L"ZelvoT7InfoDlg");
    // OK moves left to make room for Cancel. These are the 96-DPI places: at 144 DPI, 178 becomes
    // 267 and 240 becomes 360.
    EXPECT_EQ(script.okLeft, c.twoButtons ? 178 : 240);
    EXPECT_EQ(script.cancelExists, c.twoButtons);
    EXPECT_TRUE(IsWindowEnabled(owner));  // the owner is usable again
  }
  ClearLanguageTexts();
}

}  // namespace
}  // namespace t7
