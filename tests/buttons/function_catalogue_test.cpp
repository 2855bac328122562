/*
 * Checks the table that maps stored function codes to device words, menu groups and labels, and
 * the two helpers that build words for key combinations and computer actions. Codes are looked up
 * with FindFunction, while labels come from language texts that are shared state, so a test must
 * set them before asking for a label. Expected words are spelled byte by byte through MakeWord.
 */
#include <gtest/gtest.h>

#include <set>

#include "buttons/function_catalogue.h"
#include "text/language.h"

namespace {

using namespace t7;

TEST(FunctionCatalogue, CodesAreUniqueAndComputerActionsArePerformedByTheComputer) {
  std::set<uint32_t> codes;
  for (const FunctionInfo& f : FunctionCatalogue()) {
    EXPECT_TRUE(codes.insert(f.code).second) << f.code;
    // Two kinds of entry belong to the computer: a fixed word whose low byte is the computer
    // action marker, and an entry whose word comes from an action record. The rest must be marked
    // as performed by the mouse.
    const bool computerWord = f.source == WordSource::Fixed && (f.word & 0xFF) == kWordComputerAction;
    const bool computer = computerWord || f.source == WordSource::ActionRecord;
    EXPECT_EQ(computer ? PerformedBy::Computer : PerformedBy::Mouse, f.performedBy) << f.code;
  }
  // The set holds distinct codes, so adding or removing a function means changing this count.
  EXPECT_EQ(44u, codes.size());
  for (uint32_t group : {18u, 20u, 21u, 119u, 120u, 128u, 132u, 0u, 3u}) {
    EXPECT_EQ(nullptr, FindFunction(group)) << group;  // menu identifiers are never stored codes
  }
}

TEST(FunctionCatalogue, WordsAndLabelsOfRepresentativeCodes) {
  // Clearing first drops texts left by another test; with just three set below, the other labels
  // are expected to be empty.
  ClearLanguageTexts();
  SetLanguageText(u"str_copy", u"Copy");
  SetLanguageText(u"str_disable", u"Disabled");
  SetLanguageText(u"str_screenshot_area", u"Area");
  struct Case {
    uint32_t code;
    uint32_t word;  // b0 b1 b2 b3 as MakeWord
    std::u16string label;
    std::u16string_view group;
  };
  const Case cases[] = {
      {1, MakeWord(0x01, 0, 0xF0, 0), u"", u"str_mousefun"},
      {8, MakeWord(0x01, 0, 0xF4, 0), u"", u"str_mousefun"},
      {16, MakeWord(0x01, 0, 0xF3, 0), u"", u"str_mousefun"},
      {22, MakeWord(0x01, 0, 0xF8, 0), u"", u"str_scrolldw"},
      {32, MakeWord(0x03, 0, 0xCD, 0), u"", u"str_media"},
      {65, MakeWord(0x00, 0x01, 0x06, 0), u"Copy", u"str_base_fun"},
      {81, MakeWord(0x00, 0x04, 0x3D, 0), u"", u"str_base_fun"},
      {118, MakeWord(0x06, 0, 0xCB, 0x01), u"Area", u"str_screenshot"},
      {122, MakeWord(0x00, 0x08, 0x00, 0), u"", u"str_win8"},
      {127, MakeWord(0x00, 0x08, 0x56, 0), u"", u"str_win8"},
      {121, 0, u"Disabled", u""},
  };
  for (const Case& c : cases) {
    const FunctionInfo* f = FindFunction(c.code);
    ASSERT_NE(nullptr, f) << c.code;
    EXPECT_EQ(WordSource::Fixed, f->source) << c.code;
    EXPECT_EQ(c.word, f->word) << c.code;
    EXPECT_EQ(c.group, f->menuGroup) << c.code;
    EXPECT_EQ(c.label, GetFunctionLabel(c.code)) << c.code;
  }
  // With this text set, the empty labels below cannot be put down to str_combokey being missing.
  SetLanguageText(u"str_combokey", u"Combination");
  for (uint32_t code : {5u, 6u, 19u, 999u}) EXPECT_EQ(u"", GetFunctionLabel(code)) << code;
  ClearLanguageTexts();
}

TEST(MakeComboWord, ModifiersKeysAndLoneModifiers) {
  struct Case {
    uint8_t modifiers, vk;
    uint32_t word;
  };
  // With a listed key, the modifiers go in the second byte and the key's code in the third.
  // Without one, a single modifier becomes the key, chosen in the order Win, Alt, Ctrl, Shift,
  // which is not the order of codes 0xE0 to 0xE3. An unlisted key counts as no key, so 0x11 with
  // Ctrl gives 0xE0.
  const Case cases[] = {
      {kModCtrl, 0x43, MakeWord(0, 0x01, 0x06, 0)},                    // Ctrl+C
      {kModWin | kModAlt, 0x43, MakeWord(0, 0x0C, 0x06, 0)},           // Win+Alt+C
      {kModCtrl | kModShift, 0, MakeWord(0, 0, 0xE0, 0)},              // Ctrl wins over Shift
      {kModShift, 0, MakeWord(0, 0, 0xE1, 0)},
      {kModAlt | kModCtrl | kModShift, 0, MakeWord(0, 0, 0xE2, 0)},
      {kModWin | kModAlt, 0, MakeWord(0, 0, 0xE3, 0)},
      {0, 0x11, 0},                                                    // not listed, no modifier
      {kModCtrl, 0x11, MakeWord(0, 0, 0xE0, 0)},                       // not listed, with Ctrl
      {0, 0x0D, MakeWord(0, 0, 0x28, 0)},                              // Enter is Return
      {0, 0, 0},
      {0, 0x70, MakeWord(0, 0, 0x3A, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.word, MakeComboWord(c.modifiers, c.vk)) << int(c.modifiers) << " " << int(c.vk);
  }
}

// The slot is added to the base of its kind in the third byte: sound slot 5 gives 0xC0 + 5 = 0xC5.
TEST(MakeActionWord, KindPlusSlot) {
  EXPECT_EQ(MakeWord(0x06, 0, 0xC5, 0), MakeActionWord(kActionSound, 5));
  EXPECT_EQ(MakeWord(0x06, 0, 0xF0, 0), MakeActionWord(kActionFolder, 0));
  EXPECT_EQ(MakeWord(0x06, 0, 0xD6, 0), MakeActionWord(kActionProgram, 6));
  EXPECT_EQ(MakeWord(0x06, 0, 0xE2, 0), MakeActionWord(kActionFile, 2));
}

}  // namespace
