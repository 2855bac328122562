// The shipped configurator starts under Wine and shows its main window.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace {

using namespace t7::harness;

TEST(Startup, ConfiguratorWindowAppears) {
  Process app;
  ASSERT_TRUE(app.Start(JoinPath(DistDir(), L"T7Mouse.exe")));
  // The process id narrows the search to the program started above.
  HWND main = WaitForWindow(L"Zelvo T7 Mouse Driver Program", 20000, true, app.Id());
  // A fatal check, because the placement, the screenshot and the close below all need a real
  // window.
  ASSERT_NE(main, nullptr);
  Placement p = ReadPlacement(main);
  EXPECT_TRUE(p.visible);
  EXPECT_GT(p.rect.right - p.rect.left, 0);
  EXPECT_FALSE(Screenshot(main, L"startup_main_window").empty());
  // Closing the main window must be enough to end the whole process.
  ASSERT_TRUE(Post(main, WM_CLOSE));
  EXPECT_TRUE(app.WaitForExit(10000).has_value());
}

}  // namespace
