/*
 * Pins down the rules of saving that need no window or disk: which format a filter index selects,
 * what the dialog's filter string holds, how the default name is built and what path a save ends
 * up with. The filter index links them, since the filter string must list the formats in the order
 * the table numbers them from 1. File existence comes in as a callback, so a set of names stands
 * in for the disk.
 */
#include <gtest/gtest.h>

#include <set>

#include "capture/save_format.h"

namespace {

using namespace t7::capture;

TEST(SaveFormat, TableByFilterIndex) {
  struct Case {
    int index;
    std::u16string_view extension, mime;
    int32_t quality;
    bool indexed;
  } cases[] = {
      {1, u".png", u"image/png", 0, false},  {2, u".jpg", u"image/jpeg", 80, false},
      {3, u".bmp", u"image/bmp", 0, false},  {4, u".gif", u"image/gif", 0, true},
      {0, u".png", u"image/png", 0, false},  {5, u".png", u"image/png", 0, false},
      {-1, u".png", u"image/png", 0, false},
  };
  for (const Case& c : cases) {
    const SaveFormat& f = SaveFormatForFilter(c.index);
    EXPECT_EQ(f.extension, c.extension) << c.index;
    EXPECT_EQ(f.mimeType, c.mime) << c.index;
    EXPECT_EQ(f.jpegQuality, c.quality) << c.index;
    EXPECT_EQ(f.indexedColours, c.indexed) << c.index;
  }
}

TEST(SaveFormat, FilterStringHoldsTheFourFormatsInTableOrder) {
  auto filters = SplitFilterString(kSaveFilter);
  ASSERT_EQ(filters.size(), 4u);
  EXPECT_EQ(filters[0].name, u"PNG Format (*.png)");
  EXPECT_EQ(filters[0].pattern, u"*.png ");
  EXPECT_EQ(filters[3].name, u"GIF Format (*.gif)");
  for (int i = 0; i < 4; ++i) {
    std::u16string ext(SaveFormatForFilter(i + 1).extension);
    // The pattern keeps the blank that precedes the closing bracket or separator in the filter
    // text, as in "*.png ".
    EXPECT_EQ(filters[i].pattern, u"*" + ext + u" ");
  }
}

// 14:07:09 on 5 March 2024 gives 20240305 and then 0709. Without the hour, two times exactly an
// hour apart on one day share a name. Years are padded to four digits, so 999 becomes 0999.
TEST(DefaultFileName, YearMonthDayMinuteSecondWithoutTheHour) {
  EXPECT_EQ(DefaultFileName({2024, 3, 5, 14, 7, 9}), u"Image202403050709");
  EXPECT_EQ(DefaultFileName({2026, 12, 31, 23, 59, 58}), u"Image202612315958");
  EXPECT_EQ(DefaultFileName({999, 1, 1, 0, 0, 0}), u"Image099901010000");
}

// The extension is added whatever was typed, so shot.png becomes shot.png.png. The existence check
// uses that final name: shot asks under PNG but not under JPEG, where only shot.jpg would count.
TEST(PlanSave, AppendsTheExtensionAndAsksWhenThatNameExists) {
  std::set<std::u16string> existing = {u"C:\\pics\\shot.png", u"C:\\pics\\old.jpg"};
  auto exists = [&](const std::u16string& p) { return existing.count(p) > 0; };
  struct Case {
    std::u16string typed;
    int filter;
    std::u16string path;
    bool ask;
  } cases[] = {
      {u"C:\\pics\\shot", 1, u"C:\\pics\\shot.png", true},
      {u"C:\\pics\\shot", 2, u"C:\\pics\\shot.jpg", false},
      {u"C:\\pics\\shot.png", 1, u"C:\\pics\\shot.png.png", false},
      {u"C:\\pics\\old", 2, u"C:\\pics\\old.jpg", true},
      {u"C:\\pics\\new", 4, u"C:\\pics\\new.gif", false},
      {u"C:\\pics\\shot", 9, u"C:\\pics\\shot.png", true},
  };
  for (const Case& c : cases) {
    SaveTarget t = PlanSave(c.typed, c.filter, exists);
    EXPECT_EQ(t.path, c.path);
    EXPECT_EQ(t.askBeforeOverwrite, c.ask) << int(c.filter);
    // Compares addresses: the plan must point at the table's own row, also for index 9, which
    // falls back to PNG.
    EXPECT_EQ(t.format, &SaveFormatForFilter(c.filter));
  }
}

}  // namespace
