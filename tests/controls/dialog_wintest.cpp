// The framework's dialogs: an empty template sized in code, the modal loop of the framework
// with its pre-translate walk, modeless creation.
#include <gtest/gtest.h>

#include "fixtures_win.h"
#include "win/dialog_win.h"

namespace t7 {
namespace {

constexpr UINT kFinish = WM_APP + 7;

// Swallows Enter, Esc and Space before the dialog manager sees them, as the main window does.
class SwallowingDialog : public win::Dialog {
 public:
  SwallowingDialog() : Dialog(0, SIZE{200, 100}) {}
  bool PreTranslateMessage(MSG& message) override {
    if (message.message == WM_KEYDOWN &&
        (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE || message.wParam == VK_SPACE)) {
      ++swallowed;
      return true;
    }
    return Dialog::PreTranslateMessage(message);
  }
  int swallowed = 0;
  bool initialised = false;

 protected:
  bool OnInitDialog() override {
    initialised = true;
    PostMessageW(hwnd_, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(hwnd_, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(hwnd_, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(hwnd_, kFinish, 0, 0);
    return true;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == kFinish) {
      EndDialog(7);
      result = 0;
      return true;
    }
    return Dialog::OnMessage(message, wParam, lParam, result);
  }
};

TEST(FrameworkDialog, ModalLoopRunsThePreTranslateWalkBeforeTheDialogManager) {
  fixtures::App();
  SwallowingDialog dialog;
  dialog.SetShowOnStart(false);  // hidden: no activation to wait for
  EXPECT_EQ(dialog.DoModal(nullptr), 7);  // the system's loop would have ended with IDOK
  EXPECT_TRUE(dialog.initialised);
  EXPECT_EQ(dialog.swallowed, 3);
  EXPECT_EQ(dialog.Handle(), nullptr);  // destroyed at the end
}

TEST(FrameworkDialog, ModelessDialogFromAnEmptyTemplateIsAPopupWithoutControls) {
  fixtures::App();
  SwallowingDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  EXPECT_TRUE(dialog.initialised);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_NE(GetWindowLongW(dialog, GWL_STYLE) & WS_POPUP, 0);
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), nullptr);
  fixtures::PumpUntil([&] { return dialog.Handle() == nullptr; }, 1000);  // kFinish ends it
  EXPECT_EQ(dialog.Handle(), nullptr);
}

}  // namespace
}  // namespace t7
