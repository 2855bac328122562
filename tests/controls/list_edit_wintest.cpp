// The list's in-place renaming and the numeric picture edit box in real windows.
#include <gtest/gtest.h>

#include "controls/bitmap_edit_win.h"
#include "controls/list_box_ex_win.h"
#include "fixtures_win.h"

namespace t7 {
namespace {

using fixtures::Host;

// Gives each test a fresh host with a three-row list, control 21, and a plain edit box, control
// 22, whose only part is to take the focus away from a rename.
class RenameList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(L"ListHost", 100, 100, 300, 200));
    host.watched = {kListRenamedMessage, kListSelectionMessage};
    ASSERT_TRUE(list.CreateList(host, 21, RECT{10, 10, 210, 150}));
    ASSERT_TRUE(other.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE, RECT{220, 10, 290, 30}, host, 22));
    for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"}) list.AddRow(0x42, name, 2, false);
    list.renameAllowed = true;
    // Drops whatever the host recorded during the setup, so the counts cover the test's own
    // actions alone.
    host.Clear();
  }
  // A double-click on row 1 as the list reports it, with the pointer over that row.
  void DoubleClickRow1() {
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The notification sent next carries no position, so the pointer has to be over the row
    // beforehand: 30 pixels in from its left edge and halfway down.
    fixtures::PointerTo(list, POINT{row.left + 30, (row.top + row.bottom) / 2});
    SendMessageW(host, WM_COMMAND, MAKEWPARAM(21, LBN_DBLCLK), reinterpret_cast<LPARAM>(list.Handle()));
  }
  size_t Renames() const { return host.Count(kListRenamedMessage); }

  Host host;
  CListBoxEx list;
  win::Window other;
};

TEST_F(RenameList, EnterAndFocusLossCommitEscapeCancels) {
  enum class Ending { Enter, FocusLoss, Escape };
  struct Case {
    Ending ending;
    const wchar_t* rowText;
    size_t renames;
  };
  const Case cases[] = {
      {Ending::Enter, L"Renamed", 1},
      {Ending::FocusLoss, L"Renamed", 1},
      {Ending::Escape, L"Beta", 0},
  };
  for (const Case& c : cases) {
    // An earlier case may have left the row as "Renamed"; each case must start from "Beta", or the
    // Escape case would prove nothing.
    list.ReplaceRow(0x42, 1, 2, L"Beta");
    host.Clear();
    DoubleClickRow1();
    HWND edit = list.RenameEdit();
    ASSERT_NE(edit, nullptr);
    // The focus-loss case depends on this: SetFocus(other) takes the focus from the edit box only
    // if the box holds it.
    EXPECT_EQ(GetFocus(), edit);
    SetWindowTextW(edit, L"Renamed");
    switch (c.ending) {
      case Ending::Enter:
        SendMessageW(edit, WM_KEYUP, VK_RETURN, 0);
        break;
      case Ending::FocusLoss:
        SetFocus(other);
        break;
      case Ending::Escape:
        SendMessageW(edit, WM_KEYUP, VK_ESCAPE, 0);
        break;
    }
    // Lets messages posted while the rename ends arrive before the results are read.
    fixtures::PumpPending();
    EXPECT_EQ(list.RenameEdit(), nullptr);
    EXPECT_EQ(list.RowText(1), c.rowText);
    // The kind sits in the top byte and the number given to AddRow in the low bits: 2 << 24 plus
    // 0x42 is 0x02000042.
    EXPECT_EQ(list.RowData(1), 0x02000042u);  // the row keeps its data
    EXPECT_EQ(list.RowCount(), 3);
    // Must stop the test on a mismatch, because received.back() below needs a non-empty record.
    ASSERT_EQ(Renames(), c.renames);
    if (c.renames == 1) {
      // The notice names the list by its control id and then gives the row index, here list 21 and
      // row 1.
      EXPECT_EQ(host.received.back().wParam, 21u);
      EXPECT_EQ(host.received.back().lParam, 1);
    }
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  }
}

TEST_F(RenameList, NameIsLimitedToTenCharacters) {
  DoubleClickRow1();
  HWND edit = list.RenameEdit();
  ASSERT_NE(edit, nullptr);
  // Selects "Beta" so that the first typed character replaces it; the 13 characters that follow
  // are then cut to ten.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  // Typed as WM_CHAR because an edit control's text limit applies to typing, not to SetWindowText.
  for (wchar_t ch : std::wstring(L"abcdefghijklm")) SendMessageW(edit, WM_CHAR, ch, 0);
  EXPECT_EQ(GetWindowTextLengthW(edit), 10);
}

TEST_F(RenameList, AddRowDiscardsAnOpenRename) {
  DoubleClickRow1();
  ASSERT_NE(list.RenameEdit(), nullptr);
  SetWindowTextW(list.RenameEdit(), L"Lost");
  // Adding a row while the edit box is open drops the typed "Lost" without a rename notice, and
  // row 1 keeps its old name.
  list.AddRow(7, L"Delta", 0, false);
  fixtures::PumpPending();
  EXPECT_EQ(list.RenameEdit(), nullptr);
  EXPECT_EQ(list.RowText(1), L"Beta");
  EXPECT_EQ(Renames(), 0u);
}

TEST_F(RenameList, DoubleClickWithRenamingOffChangesNothing) {
  list.renameAllowed = false;
  DoubleClickRow1();
  EXPECT_EQ(list.RenameEdit(), nullptr);
}

TEST(ListRows, DrawTheIconOfTheirKindAndStateAndKeepTheTextClearOfIt) {
  Host host;
  ASSERT_TRUE(host.Open(L"ListDrawHost", 100, 100, 300, 200));
  std::wstring folder = fixtures::TemporaryFolder(L"t7_list");
  ASSERT_TRUE(fixtures::MakeFolders(folder + L"skins\\Macro_editor"));
  // Two distinct solid colours make one sampled pixel enough to tell which icon file was drawn.
  const COLORREF selectedIcon = RGB(250, 250, 250), normalIcon = RGB(200, 0, 0);
  ASSERT_TRUE(win::SavePng(fixtures::SolidPicture(16, 16, selectedIcon).get(),
                           folder + L"skins\\Macro_editor\\up_select.png"));
  ASSERT_TRUE(win::SavePng(fixtures::SolidPicture(16, 16, normalIcon).get(),
                           folder + L"skins\\Macro_editor\\up_normal.png"));
  // No "down" icons: kind 3 rows have a missing file.
  win::Brush black(CreateSolidBrush(RGB(0, 0, 0)));
  CListBoxEx list;
  list.programFolder = folder;
  ASSERT_TRUE(list.CreateList(host, 23, RECT{10, 10, 210, 150}));
  list.backgroundBrush = black.Get();
  list.selectionColour = RGB(21, 139, 185);
  list.textColour = RGB(255, 255, 0);
  list.selectedTextColour = RGB(255, 255, 0);
  list.AddRow(1, L"Up", 2, false);
  list.AddRow(2, L"Up too", 2, false);
  list.AddRow(3, L"Down", 3, false);
  // Only row 0 is selected, so rows 0 and 1, both of kind 2, must show different icons.
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  fixtures::Rendering drawn(list);
  auto rowTop = [](int row) { return row * 20; };
  // Rows are 20 pixels high. x = 13 falls within the icon and x = 2 to its left, where the row's
  // background shows: the selection colour in row 0, the black brush in row 1.
  EXPECT_EQ(drawn.At(13, rowTop(0) + 9), selectedIcon);
  EXPECT_EQ(drawn.At(2, rowTop(0) + 9), RGB(21, 139, 185));
  EXPECT_EQ(drawn.At(13, rowTop(1) + 9), normalIcon);
  EXPECT_EQ(drawn.At(2, rowTop(1) + 9), RGB(0, 0, 0));
  bool iconAreaEmpty = true, textDrawn = false;
  for (int y = rowTop(2); y < rowTop(3); ++y) {
    // Row 2 covers y 40 to 59. Its first 26 columns must stay black even with no icon to draw, and
    // some text pixel must appear from column 26 on.
    for (int x = 0; x < 26; ++x) iconAreaEmpty = iconAreaEmpty && drawn.At(x, y) == RGB(0, 0, 0);
    for (int x = 26; x < 80; ++x) textDrawn = textDrawn || drawn.At(x, y) != RGB(0, 0, 0);
  }
  EXPECT_TRUE(iconAreaEmpty);
  EXPECT_TRUE(textDrawn);
}

TEST(NumericBitmapEdit, ClampsAndReportsEveryChange) {
  Host host;
  ASSERT_TRUE(host.Open(L"EditHost", 100, 100, 200, 100));
  host.watched = {kEditChangedMessage};
  CBitmapEdit edit;
  edit.fontHeight = 16;
  edit.lowestNumber = 0;
  edit.highestNumber = 255;
  ASSERT_TRUE(edit.CreateEdit(host, 41, RECT{10, 10, 80, 30}, ES_NUMBER));
  EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & (WS_BORDER | WS_TABSTOP), 0);
  struct Case {
    const wchar_t* typed;
    const wchar_t* shown;
    size_t notices;
  };
  // 300 exceeds the highest number, so it is replaced by 255 and reported twice, once for the text
  // set and once for the correction. 255 is itself allowed and is reported once.
  const Case cases[] = {{L"300", L"255", 2}, {L"200", L"200", 1}, {L"255", L"255", 1}};
  for (const Case& c : cases) {
    // Clears out notices still queued from creation or the previous case; otherwise they would be
    // counted in this one.
    fixtures::PumpPending();
    host.Clear();
    SetWindowTextW(edit, c.typed);
    fixtures::PumpPending();
    EXPECT_EQ(edit.Text(), c.shown) << c.typed;
    ASSERT_EQ(host.Count(kEditChangedMessage), c.notices) << c.typed;
    for (const fixtures::Received& r : host.received) {
      // The host also records every WM_COMMAND, which an edit control sends its parent when its
      // text changes, so other messages are passed over.
      if (r.message != kEditChangedMessage) continue;
      EXPECT_EQ(reinterpret_cast<HWND>(r.wParam), edit.Handle());
      EXPECT_EQ(r.lParam, 41);
    }
  }
}

}  // namespace
}  // namespace t7
