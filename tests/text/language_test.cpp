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
  void TearDown() override {
    std::filesystem::remove(path_);
    t7::ClearLanguageTexts();
  }
  void Load(std::string_view content) {
    std::ofstream(path_, std::ios::binary) << content;
    t7::LoadLanguage(t7::FromUtf8(path_.string()));
  }
  std::filesystem::path path_ = std::filesystem::temp_directory_path() / "t7-language-test.xml";
};

TEST_F(LanguageFile, KeyListInLoadingOrder) {
  const auto keys = t7::LanguageKeys();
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
  EXPECT_EQ(u"nested", t7::LanguageText(u"str_cancel"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_exit"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_pl"));  // not a key
}

TEST_F(LanguageFile, MissingFileOrNoConfigLeavesEveryTextEmpty) {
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
  Load("<lang><config><str_cancel>Cancel<str_exit>Exit</config>");
  EXPECT_EQ(u"", t7::LanguageText(u"str_cancel"));  // holds the unended exit element
  EXPECT_EQ(u"", t7::LanguageText(u"str_exit"));
}

TEST_F(LanguageFile, SetAndClearTexts) {
  t7::SetLanguageText(u"str_msg6", u"no mouse");
  t7::SetLanguageText(u"str_not_a_key", u"ignored");
  EXPECT_EQ(u"no mouse", t7::LanguageText(u"str_msg6"));
  EXPECT_EQ(u"", t7::LanguageText(u"str_not_a_key"));
  t7::ClearLanguageTexts();
  EXPECT_EQ(u"", t7::LanguageText(u"str_msg6"));
}

TEST(ShippedLanguageFile, HasEveryKeyWithSoundFormatTexts) {
  t7::CXmlIndexDoc doc;
  ASSERT_TRUE(doc.LoadDocument(t7::FromUtf8(T7_SOURCE_DIR "/lang/language.xml")));
  EXPECT_TRUE(doc.BuildIndex()) << t7::ToUtf8(doc.ResultText());
  EXPECT_FALSE(doc.Utf8Mark());
  EXPECT_TRUE(doc.Text().starts_with(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  for (const std::string_view key : t7::test::kLanguageKeysInLoadingOrder) {
    const std::u16string text = t7::LookupText(doc, t7::FromUtf8(key));
    EXPECT_FALSE(text.empty()) << key;
    const size_t percent = text.find(u'%');
    if (key == "str_msg2" || key == "str_msg3") {
      EXPECT_NE(std::u16string::npos, text.find(u"%s")) << key;
      EXPECT_EQ(text.find(u"%s"), percent);
      EXPECT_EQ(std::u16string::npos, text.find(u'%', percent + 1));
    } else {
      EXPECT_EQ(std::u16string::npos, percent) << key;  // never a format text
    }
  }
}

}  // namespace
