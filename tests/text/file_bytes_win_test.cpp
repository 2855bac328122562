// The Windows file reading: wide paths, and the system's message for a file that is missing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "text/xml_index_doc.h"

namespace {

// GetTempPathW returns the folder with a trailing backslash, so the name is appended as it stands.
std::u16string TempPath(const std::u16string& name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring wide(folder);
  return std::u16string(wide.begin(), wide.end()) + name;
}

TEST(FileBytesWin, ReadsAWidePathAndReportsAMissingFile) {
  const std::u16string path = TempPath(u"t7-\u00FC\u20AC-\u4E00.xml");
  const std::wstring widePath(path.begin(), path.end());
  FILE* file = _wfopen(widePath.c_str(), L"wb");
  ASSERT_NE(nullptr, file);
  std::fputs("<r><k>caf\xE9</k></r>", file);  // no declaration: UTF-8 because it starts with "<"
  std::fclose(file);

  t7::CXmlIndexDoc doc;
  ASSERT_TRUE(doc.LoadDocument(path));
  EXPECT_TRUE(doc.BuildIndex());
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"k"));
  // The lone E9 byte becomes one U+FFFD and the "<" after it survives, so the element still
  // closes.
  EXPECT_EQ(u"caf\xFFFD", doc.ChildText());
  DeleteFileW(widePath.c_str());

  // The file is gone now, so the same object must fail, drop the text it held and give a message
  // without the line break that system messages end in.
  EXPECT_FALSE(doc.LoadDocument(path));
  EXPECT_FALSE(doc.ResultText().empty());
  EXPECT_EQ(std::u16string::npos, doc.ResultText().find_first_of(u"\r\n"));
  EXPECT_TRUE(doc.Text().empty());
}

TEST(FileBytesWin, AnsiTextUsesTheSystemCodePage) {
  t7::CXmlIndexDoc doc;
  // The leading space keeps the text from starting with "<", which would make it UTF-8.
  doc.LoadBytes(" <r>\xE9\x80</r>");
  wchar_t expected[4] = {};
  // Needs a system code page that turns these two bytes into two characters; 932 would pair them
  // into one.
  ASSERT_EQ(2, MultiByteToWideChar(CP_ACP, 0, "\xE9\x80", 2, expected, 4));
  const std::wstring wide(expected);
  EXPECT_EQ(u" <r>" + std::u16string(wide.begin(), wide.end()) + u"</r>", doc.Text());
}

}  // namespace
