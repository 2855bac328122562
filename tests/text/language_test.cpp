/*
 * Checks which element of an XML language file supplies the text of a key. The fixture writes XML
 * to a temporary file, loads it into the program-wide texts and reads them back by key. Two tests
 * also index the same bytes in a document of their own and look the keys up there, so that both
 * ways must agree. Because the loaded texts outlive a test, the fixture clears them afterwards.
 * The last test reads the shipped file directly and leaves those texts alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/utf.h"
#include "tests/text/language_keys_table.h"
#include "text/language.h"
#include "text/xml_index_doc.h"

namespace {

class LanguageFile : public testing::Test {
 protected:
  // Runs after a failed ASSERT too. Removing a file that was never written is no error, so tests
  // that do not call Load can share this.
  void TearDown() override {
    std::filesystem::remove(path_);
    t7::ClearLanguageTexts();
  }
  void Load(std::string_view content) {
    // The unnamed stream is destroyed at the semicolon, which flushes and closes the file before
    // it is loaded. Opening truncates, so a second Load in one test replaces the first content.
    std::ofstream(path_, std::ios::binary) << content;
    t7::LoadLanguage(t7::FromUtf8(path_.string()));
  }
  std::filesystem::path path_ = std::filesystem::temp_directory_path() / "t7-language-test.xml";
};

TEST_F(LanguageFile, KeyListInLoadingOrder) {
  const auto keys = t7::LanguageKeys();
  // Must stop the test on a mismatch: the loop runs to keys.size() and would index past the table
  // if the program had more keys.
  ASSERT_EQ(t7::test::kLanguageKeysInLoadingOrder.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(t7::test::kLanguageKeysInLoadingOrder[i], t7::ToUtf8(keys[i])) << "key " << i;
  }
}

TEST_F(LanguageFile, LookupRules) {
  Load(R"(<?xml version="1.0" encoding="UTF-8"?>
<lang>
  <str_ok>outside config</str_ok>
  <config>
    <str_ok>OK</str_ok>
    <str_ok>second</str_ok>
    <str_apply>  Save &amp; apply </str_apply>
    <str_pl>lower case</str_pl>
    <config><str_cancel>nested</str_cancel></config>
  </config>
  <config><str_exit>second config is never read</str_exit></config>
</lang>)");
  EXPECT_EQ(u"OK", t7::LanguageText(u"str_ok"));
  EXPECT_EQ(u"  Save & apply ", t7::LanguageText(u"str_apply"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_PL"));
  // A "config" inside the first one is searched as well, unlike its sibling further down.
  EXPECT_EQ(u"nested", t7::LanguageText(u"str_cancel"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_exit"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_pl"));  // not a key
}

// With many keys the children of "config" and of the root are found through their name
// tables; the answers stay those of the walk.
TEST_F(LanguageFile, LookupRulesAmongManyElements) {
  // The root gets 10 children and the first "config" 13. Here str_exit stands both directly in
  // "config" and in the nested one, and the direct one must win; str_apply exists only in the
  // nested one.
  const std::string xml = R"(<lang>
  <str_ok>outside config</str_ok><str_msg1>m</str_msg1><str_msg2>m</str_msg2><str_msg3>m</str_msg3>
  <str_msg4>m</str_msg4><str_msg5>m</str_msg5><str_msg6>m</str_msg6><str_msg7>m</str_msg7>
  <config>
    <str_ok>OK</str_ok><str_cancel>Cancel</str_cancel><str_cancel>second, adjacent</str_cancel>
    <str_reset>Reset</str_reset><str_help>Help</str_help><str_about>About</str_about>
    <str_ok>second, apart</str_ok><str_company>Zelvo</str_company><str_exit>Exit</str_exit>
    <str_pl>lower case</str_pl><STR_TIPS>upper case</STR_TIPS><str_tip>cut short</str_tip>
    <config><str_apply>nested</str_apply><str_exit>nested exit</str_exit></config>
  </config>
  <config><str_config>second config is never read</str_config></config>
</lang>)";
  Load(xml);
  t7::CXmlIndexDoc doc;
  doc.LoadBytes(xml);
  // The index has to be built after the bytes are loaded and before LookupText searches it.
  doc.BuildIndex();
  struct Case {
    std::u16string_view key;
    std::u16string_view text;
  } cases[] = {{u"str_ok", u"OK"},          {u"str_cancel", u"Cancel"}, {u"str_exit", u"Exit"},
               {u"str_company", u"Zelvo"},  {u"str_apply", u"nested"},  {u"str_PL", u""},
               {u"str_tips", u""},          {u"str_config", u""},       {u"str_msg1", u""},
               {u"str_menu", u""}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, t7::LanguageText(c.key)) << t7::ToUtf8(c.key);
    EXPECT_EQ(c.text, t7::LookupText(doc, c.key)) << t7::ToUtf8(c.key);  // one key the long way
  }
}

// A document that is not a language file: many elements, none of them a "config" under the
// root, and the keys deeper down or directly under the root.
TEST_F(LanguageFile, DocumentThatIsNotALanguageFileGivesNothing) {
  std::string xml = "<html><head><title>Page</title></head><body>";
  for (int i = 0; i < 12; ++i) xml += "<p>paragraph</p>";
  xml += "<div><config><str_ok>deep</str_ok></config></div><str_ok>under the body</str_ok></body>";
  // Together with head, body and Config these give the root 15 children.
  for (int i = 0; i < 12; ++i) xml += "<str_cancel>under the root</str_cancel>";
  xml += "<Config><str_exit>wrong case</str_exit></Config></html>";
  Load(xml);
  t7::CXmlIndexDoc doc;
  doc.LoadBytes(xml);
  doc.BuildIndex();
  for (const auto key : t7::LanguageKeys()) {
    EXPECT_EQ(u"", t7::LanguageText(key)) << t7::ToUtf8(key);
    EXPECT_EQ(u"", t7::LookupText(doc, key)) << t7::ToUtf8(key);
  }
}

TEST_F(LanguageFile, MissingFileOrNoConfigLeavesEveryTextEmpty) {
  // Planted so that the failed load must be seen to empty the texts, not merely leave them as they
  // were.
  t7::SetLanguageText(u"str_ok", u"stale");
  t7::LoadLanguage(u"/no/such/folder/language.xml");
  for (const auto key : t7::test::kLanguageKeysInLoadingOrder)
    EXPECT_EQ(u"", t7::LanguageText(t7::FromUtf8(key))) << key;
  Load("<lang><str_ok>OK</str_ok></lang>");
  for (const auto key : t7::test::kLanguageKeysInLoadingOrder)
    EXPECT_EQ(u"", t7::LanguageText(t7::FromUtf8(key))) << key;
}

TEST_F(LanguageFile, MalformedFileIsUsedAsFarAsItGoes) {
  Load("<lang><config><str_ok>OK</str_ok><str_cancel>Cancel</oops></str_cancel><str_exit>Exit");
  EXPECT_EQ(u"OK", t7::LanguageText(u"str_ok"));
  EXPECT_EQ(u"Cancel", t7::LanguageText(u"str_cancel"));  // the stray end tag is skipped
  EXPECT_EQ(u"Exit", t7::LanguageText(u"str_exit"));      // not ended: runs to the end
  // The end tag of "config" closes both open elements, so str_exit is a child of str_cancel and
  // not of "config". The empty results also show that "Cancel" and "Exit" from the first load are
  // gone.
  Load("<lang><config><str_cancel>Cancel<str_exit>Exit</config>");
  EXPECT_EQ(u"", t7::LanguageText(u"str_cancel"));  // holds the unended exit element
  EXPECT_EQ(u"", t7::LanguageText(u"str_exit"));
}

TEST_F(LanguageFile, SetAndClearTexts) {
  t7::SetLanguageText(u"str_msg6", u"no mouse");
  // Setting an unknown name must not add a key.
  t7::SetLanguageText(u"str_not_a_key", u"ignored");
  EXPECT_EQ(u"no mouse", t7::LanguageText(u"str_msg6"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_not_a_key"));
  t7::ClearLanguageTexts();
  EXPECT_EQ(u"", t7::LanguageText(u"str_msg6"));
}

TEST(ShippedLanguageFile, HasEveryKeyWithSoundFormatTexts) {
  t7::CXmlIndexDoc doc;
  // The path is joined from adjacent literals, so T7_SOURCE_DIR must be a string literal.
  ASSERT_TRUE(doc.LoadDocument(t7::FromUtf8(T7_SOURCE_DIR "/lang/language.xml")));
  EXPECT_TRUE(doc.BuildIndex()) << t7::ToUtf8(doc.ResultText());
  EXPECT_FALSE(doc.Utf8Mark());
  EXPECT_TRUE(doc.Text().starts_with(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  for (const std::string_view key : t7::test::kLanguageKeysInLoadingOrder) {
    const std::u16string text = t7::LookupText(doc, t7::FromUtf8(key));
    EXPECT_FALSE(text.empty()) << key;
    // Position of the first percent sign, or npos if there is none.
    const size_t percent = text.find(u'%');
    if (key == "str_msg2" || key == "str_msg3") {
      // Needed besides the next two checks: with no percent sign both searches give npos and
      // percent + 1 wraps to 0, so those two would pass.
      EXPECT_NE(std::u16string::npos, text.find(u"%s")) << key;
      // The first percent sign must be the one of "%s": in "100% %s" they are at 3 and 5, which
      // fails.
      EXPECT_EQ(text.find(u"%s"), percent);
      EXPECT_EQ(std::u16string::npos, text.find(u'%', percent + 1));
    } else {
      EXPECT_EQ(std::u16string::npos, percent) << key;  // never a format text
    }
  }
}

}  // namespace
