// Runs every scene of the control gallery and keeps a screenshot of each in build/screens/.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace {

using namespace t7::harness;

TEST(Gallery, EveryScenePaintsAndIsKept) {
  struct Scene {
    const wchar_t* argument;
    const wchar_t* title;
  };
  const Scene scenes[] = {
      {L"buttons", L"T7 Gallery - buttons"}, {L"bars", L"T7 Gallery - bars"},
      {L"list", L"T7 Gallery - list"},       {L"info1", L"ZelvoT7InfoDlg"},
      {L"info2", L"ZelvoT7InfoDlg"},         {L"progress", L"ZelvoT7ProcessDlg"},
  };
  for (const Scene& scene : scenes) {
    Process gallery;
    ASSERT_TRUE(gallery.Start(JoinPath(BinDir(), L"T7ControlGallery.exe"), scene.argument));
    ASSERT_NE(WaitForWindow(L"T7 Gallery ready", 20000, false, gallery.Id()), nullptr)
        << "scene " << scene.argument;
    HWND window = FindTopLevel(scene.title, true, gallery.Id());
    ASSERT_NE(window, nullptr) << "scene " << scene.argument;
    EXPECT_FALSE(Screenshot(window, std::wstring(L"gallery_") + scene.argument).empty());
    gallery.Terminate();
  }
}

}  // namespace
