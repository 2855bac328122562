#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/utf.h"
#include "text/charset_names.h"
#include "text/xml_file_decoding.h"
#include "text/xml_index_doc.h"
#include "text/xml_unescape.h"

namespace {

using t7::CXmlIndexDoc;

CXmlIndexDoc Indexed(std::string_view bytes, bool* wellFormed = nullptr) {
  CXmlIndexDoc doc;
  doc.LoadBytes(bytes);
  const bool result = doc.BuildIndex();
  if (wellFormed) *wellFormed = result;
  return doc;
}

// The text of the root's first child named name.
std::u16string TextOf(std::string_view xml, std::u16string_view name) {
  CXmlIndexDoc doc = Indexed(xml);
  doc.Rewind();
  return doc.SeekChild(name) ? doc.ChildText() : u"<missing>";
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST(XmlReaderEncodings, ByteOrderMarksGiveTheSameDocument) {
  const std::u16string text = u"<r><k>caf\u00E9 \u4E00 \U0001F600</k></r>";
  struct Case {
    std::string bytes;
    bool utf8Mark, little, big;
  } cases[] = {
      {"\xEF\xBB\xBF" + t7::ToUtf8(text), true, false, false},
      {"\xFF\xFE" + Utf16(text, false), false, true, false},
      {"\xFE\xFF" + Utf16(text, true), false, false, true},
  };
  for (const auto& c : cases) {
    bool wellFormed = false;
    CXmlIndexDoc doc = Indexed(c.bytes, &wellFormed);
    EXPECT_TRUE(wellFormed);
    EXPECT_EQ(text, doc.Text());
    EXPECT_EQ(c.utf8Mark, doc.Utf8Mark());
    EXPECT_EQ(c.little, doc.Utf16LittleEndian());
    EXPECT_EQ(c.big, doc.Utf16BigEndian());
    doc.Rewind();
    ASSERT_TRUE(doc.SeekChild(u"k"));
    EXPECT_EQ(u"caf\u00E9 \u4E00 \U0001F600", doc.ChildText());
  }
}

TEST(XmlReaderEncodings, DetectionAndDiagnostics) {
  struct Case {
    std::string bytes;
    std::u16string text;
    std::u16string diagnostic;
  } cases[] = {
      // No mark, no declaration, starts with "<": UTF-8, even when the bytes are not.
      {"<r>caf\xC3\xA9</r>", u"<r>caf\u00E9</r>", u"UTF-8length 12 to 11 wide chars "},
      {"<r>\xE9</r>", u"<r>\xFFFD</r>", u"UTF-8length 8 to 8 wide chars "},
      // Starts with white space: the UTF-8 test decides, else the ANSI code page (1252).
      {" <r>\xE9\x80</r>", u" <r>\u00E9\u20AC</r>", u"ANSI length 10 to 10 wide chars "},
      {" <r>\xC3\xA9</r>", u" <r>\u00E9</r>", u"ANSI length 10 (used UTF-8 detection) to 9 wide chars "},
      // Declarations, in the XML declaration or an HTML meta element.
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xC0</r>",
       u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\u0410</r>",
       u"windows-1251length 53 to 53 wide chars "},
      {"<?xml version='1.0' encoding='Shift_JIS'?><r>\x82\xA0</r>",
       u"<?xml version='1.0' encoding='Shift_JIS'?><r>\u3042</r>", u"Shift_JISlength 51 to 50 wide chars "},
      {"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=koi8-r\"></head>\xC1</html>",
       u"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=koi8-r\"></head>\u0430</html>",
       u"koi8-rlength 95 to 95 wide chars "},
      // A meta element outside head, or after a first element that is not html, declares nothing.
      {"<body><meta http-equiv=\"Content-Type\" content=\"charset=koi8-r\">\xC3\xA9</body>",
       u"<body><meta http-equiv=\"Content-Type\" content=\"charset=koi8-r\">\u00E9</body>",
       u"UTF-8length 72 to 71 wide chars "},
      // Zero bytes are removed before conversion; UTF-16 zero units likewise.
      {std::string("<r>a\0b</r>", 10), u"<r>ab</r>", u"UTF-8length 10 (1 nulls removed) to 9 wide chars "},
      {std::string("\xFE\xFF\0<\0\0\0r\0>", 10), u"<r>", u"UTF-16BE BOM +length 4 (1 nulls removed) endian swap "},
      // Encodings the Windows converter refuses leave the text empty.
      {"<?xml version=\"1.0\" encoding=\"UTF-32\"?><r/>", u"", u"UTF-32length 43 to 0 wide chars "},
      {"", u"", u"0 length "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const t7::DecodedText decoded = t7::DecodeTextFile(c.bytes);
    EXPECT_EQ(c.text, decoded.text);
    EXPECT_EQ(c.diagnostic, decoded.diagnostic);
  }
}

TEST(XmlReaderEncodings, Utf8TestLooksOnlyAtLeadAndFollowingBytes) {
  EXPECT_TRUE(t7::PassesUtf8Test("plain"));
  EXPECT_TRUE(t7::PassesUtf8Test("\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80"));
  EXPECT_TRUE(t7::PassesUtf8Test("\x80\x80"));       // a stray follower takes one more
  EXPECT_TRUE(t7::PassesUtf8Test("\xC3\xFF"));       // any byte from 0x80 follows
  EXPECT_FALSE(t7::PassesUtf8Test("\xE9 "));
  EXPECT_FALSE(t7::PassesUtf8Test("\xF8\x80\x80\x80\x80"));
  EXPECT_FALSE(t7::PassesUtf8Test("ok\xE4\xB8"));     // cut short by the end
  EXPECT_TRUE(t7::PassesUtf8Test(std::string_view("ok\0\xE9", 4)));  // stops at a zero byte
}

TEST(XmlReaderEncodings, CharsetNames) {
  struct Case {
    std::u16string_view name;
    uint32_t codePage;
  } cases[] = {
      {u"iso-8859-1", 28591}, {u"ISO-8859-1", 28591}, {u"Windows-1252", 1252}, {u"shift_jis", 932},
      {u"GB2312", 936},       {u"gbk", 936},          {u"euc-kr", 949},         {u"big5", 950},
      {u"koi8-r", 20866},     {u"utf-7", 65000},      {u"UTF-8", 65001},        {u"utf-16", 1200},
      {u"unicode", 1200},     {u"unicodeFFFE", 1201}, {u"UTF-32LE", 65005},     {u"no-such-charset", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.codePage, t7::CodePageOfCharset(c.name)) << t7::ToUtf8(c.name);
  EXPECT_EQ(0u, t7::CodePageOfCharset(std::u16string(99, u'x') + u"8"));
  EXPECT_EQ(0u, t7::CodePageOfCharset(u"utf-8" + std::u16string(95, u' ')));
  for (const auto& entry : t7::CharsetNames()) {
    for (char c : entry.name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << entry.name;
    EXPECT_NE(0u, entry.codePage);
  }
}

TEST(XmlReaderIndex, ResultTextsOfMalformedDocuments) {
  struct Case {
    std::string xml;
    std::u16string problem;  // after the load diagnostic and a blank; empty: well formed
  } cases[] = {
      {"<r><a/><b>t</b></r>", u""},
      {"<r>< x</r>", u"Incorrect tag name character at offset 3"},
      {"<r><!x></r>", u"Incorrect ! tag at offset 3"},
      {"<r><!-x></r>", u"Incorrect comment tag at offset 3"},
      {"<r><![x></r>", u"Incorrect tag at offset 3"},
      {"<r><a x='1'", u"Element tag at offset 3 unterminated"},
      {"<r><a x='1></a></r>", u"Element tag at offset 3 unterminated"},
      {"<r></r", u"Element end tag at offset 3 unterminated"},
      {"<r><![CDATA[x", u"CDATA Section at offset 3 unterminated"},
      {"<r><?pi x", u"Processing instruction at offset 3 unterminated"},
      {"<r><!-- x", u"Comment at offset 3 unterminated"},
      {"<!DOCTYPE r [<!ENTITY a 'b'>", u"Doctype at offset 0 unterminated"},
      {"<r><!ENTITY a", u"tag at offset 3 unterminated"},
      {"<r></x></r>", u"No start tag for end tag 'x' at offset 3"},
      {"<r><a><b></a></r>", u"End tag 'a' at offset 9 does not match start tag 'b' at offset 6"},
      {"<r><a>", u"Element 'a' at offset 3 not ended"},
      {"  ", u"No root element"},
      {"<a/><b/>", u"Root element has sibling"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    bool wellFormed = false;
    CXmlIndexDoc doc = Indexed(c.xml, &wellFormed);
    EXPECT_EQ(c.problem.empty(), wellFormed);
    const std::u16string load = t7::DecodeTextFile(c.xml).diagnostic;
    EXPECT_EQ(c.problem.empty() ? load : load + u" " + c.problem, doc.ResultText());
  }
  CXmlIndexDoc empty = Indexed("");
  EXPECT_EQ(u"0 length  Empty document", empty.ResultText());
}

// A well-formed UTF-8 file is indexed as bytes; what it tells must still count UTF-16 units,
// as the same text read from a UTF-16 file does.
TEST(XmlReaderIndex, OffsetsInUtf8TextsCountUtf16Units) {
  struct Case {
    std::string xml;
    std::u16string problem;
  } cases[] = {
      {"<r>caf\xC3\xA9</x></r>", u"No start tag for end tag 'x' at offset 7"},
      {"<r>\xF0\x9F\x98\x80<\xC3\xA9l></r>", u"End tag 'r' at offset 9 does not match start tag '\u00E9l' at offset 5"},
      {"<r>\xE4\xB8\xAD< x</r>", u"Incorrect tag name character at offset 4"},
      {"<r><\xC3\xA9>", u"Element '\u00E9' at offset 3 not ended"},
      {"<r>\xE4\xB8\xAD<!-- x", u"Comment at offset 4 unterminated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    CXmlIndexDoc utf8 = Indexed(c.xml);
    EXPECT_TRUE(utf8.KeptUtf8());
    const std::u16string& result = utf8.ResultText();
    ASSERT_GE(result.size(), c.problem.size());
    EXPECT_EQ(c.problem, result.substr(result.size() - c.problem.size()));
    CXmlIndexDoc utf16 = Indexed("\xFF\xFE" + Utf16(t7::FromUtf8(c.xml), false));
    EXPECT_FALSE(utf16.KeptUtf8());
    EXPECT_TRUE(utf16.ResultText().ends_with(c.problem)) << t7::ToUtf8(utf16.ResultText());
  }
}

TEST(XmlReaderEncodings, OnlyWellFormedUtf8StaysUtf8) {
  struct Case {
    std::string bytes;
    bool kept;
    size_t length;        // in the units the element records count: bytes when kept
    std::u16string text;  // how the converter replaces ill-formed UTF-8 is its own tests' matter
  } cases[] = {
      {"<r>caf\xC3\xA9</r>", true, 12, u"<r>caf\u00E9</r>"},
      {"\xEF\xBB\xBF<r>\xF0\x9F\x98\x80</r>", true, 11, u"<r>\U0001F600</r>"},
      {std::string("<r>a\0\xC3\xA9</r>", 11), true, 10, u"<r>a\u00E9</r>"},
      {"<r>\xE9</r>", false, 0, u""},              // a lead byte alone
      {"<r>\xC0\xAF</r>", false, 0, u""},         // an overlong form
      {"<r>\xED\xA0\x80</r>", false, 0, u""},     // a surrogate
      {"<r>\xF4\x90\x80\x80</r>", false, 0, u""},  // above U+10FFFF
      {"<?xml version='1.0' encoding='windows-1252'?><r>\xC3\xA9</r>", false, 54,
       u"<?xml version='1.0' encoding='windows-1252'?><r>\u00C3\u00A9</r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    CXmlIndexDoc doc = Indexed(c.bytes);
    EXPECT_EQ(c.kept, doc.KeptUtf8());
    EXPECT_EQ(c.kept ? c.length : doc.Text().size(), doc.TextLength());
    if (c.length != 0) {
      EXPECT_EQ(c.length, doc.TextLength());
      EXPECT_EQ(c.text, doc.Text());
    }
  }
}

// Names asked for are compared with the names of a UTF-8 text in UTF-8: a lone surrogate
// must not turn into the replacement character and find an element of that name.
TEST(XmlReaderNavigation, NonAsciiNamesInUtf8Texts) {
  const std::string xml =
      "<r><\xEF\xBF\xBD>x</\xEF\xBF\xBD><\xF0\x9F\x98\x80>y</\xF0\x9F\x98\x80><caf\xC3\xA9>z</caf\xC3\xA9></r>";
  struct Case {
    std::u16string name;
    std::u16string text;
  } cases[] = {
      {u"\xFFFD", u"x"}, {u"\U0001F600", u"y"}, {u"caf\u00E9", u"z"},
      {u"\xD83D", u"<missing>"}, {u"\xDE00", u"<missing>"}, {u"caf", u"<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(t7::ToUtf8(c.name));
    EXPECT_EQ(c.text, TextOf(xml, c.name));
  }
}

TEST(XmlReaderIndex, EndTagOfAnOuterElementClosesTheInnerOnes) {
  bool wellFormed = true;
  CXmlIndexDoc doc = Indexed("<r><a><b></a></r>", &wellFormed);
  EXPECT_FALSE(wellFormed);
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"a"));
  const auto& a = doc.Elements()[doc.CurrentChild()];
  EXPECT_FALSE(a.notEnded);
  EXPECT_EQ(10u, a.length);  // "<a><b></a>"
  ASSERT_TRUE(doc.EnterChild());
  ASSERT_TRUE(doc.SeekChild(u"b"));
  const auto& b = doc.Elements()[doc.CurrentChild()];
  EXPECT_TRUE(b.notEnded);
  EXPECT_EQ(6u, b.start);
  EXPECT_EQ(3u, b.length);  // up to the end tag of a
  EXPECT_EQ(3u, b.depth);
}

TEST(XmlReaderIndex, StrayAndOuterEndTagsWithRepeatedNames) {
  //                          0         1         2
  //                          0123456789012345678901234567
  CXmlIndexDoc doc = Indexed("<r><a><b><a></x></b></a></r>");
  const auto& elements = doc.Elements();
  ASSERT_EQ(5u, elements.size());
  EXPECT_EQ(u"No start tag for end tag 'x' at offset 12", doc.ResultText().substr(doc.ResultText().find(u"No")));
  const auto& outer = elements[2], & b = elements[3], & inner = elements[4];
  EXPECT_FALSE(outer.notEnded);
  EXPECT_EQ(21u, outer.length);  // "<a><b><a></x></b></a>"
  EXPECT_FALSE(b.notEnded);
  EXPECT_EQ(14u, b.length);      // closed by its own end tag
  EXPECT_TRUE(inner.notEnded);   // closed where "</b>" begins
  EXPECT_EQ(7u, inner.length);   // "<a></x>"
  EXPECT_EQ(u"", doc.ElementText(3));
  EXPECT_EQ(u"", doc.ElementText(4));
}

TEST(XmlReaderIndex, LinksAndLengths) {
  //                 0123456789012345678901234
  CXmlIndexDoc doc = Indexed("<r><a>x</a><b/><c></c></r>");
  const auto& elements = doc.Elements();
  ASSERT_EQ(5u, elements.size());
  const auto& root = elements[elements[0].firstChild];
  EXPECT_EQ(u"r", doc.TagName(elements[0].firstChild));
  EXPECT_EQ(26u, root.length);
  EXPECT_EQ(3u, root.startTagLength);
  EXPECT_EQ(4u, root.endTagLength);
  const uint32_t a = root.firstChild;
  const uint32_t b = elements[a].nextSibling;
  const uint32_t c = elements[b].nextSibling;
  EXPECT_EQ(u"a", doc.TagName(a));
  EXPECT_EQ(u"b", doc.TagName(b));
  EXPECT_EQ(u"c", doc.TagName(c));
  EXPECT_EQ(0u, elements[c].nextSibling);
  EXPECT_EQ(c, elements[a].previousSibling);  // the first child points at the last
  EXPECT_EQ(a, elements[b].previousSibling);
  EXPECT_TRUE(elements[b].emptyElement);
  EXPECT_EQ(4u, elements[b].length);
  EXPECT_EQ(8u, elements[a].length);
}

TEST(XmlReaderIndex, GrowsPastOneBlockWithStableNumbers) {
  constexpr uint32_t kBlock = t7::XmlElementIndex::kBlockSize;
  ASSERT_EQ(65536u, kBlock);
  t7::XmlElementIndex index;
  index.Reset(640);
  EXPECT_EQ(1u, index.size());       // the document node
  EXPECT_EQ(18u, index.capacity());  // text length / 64 + 8
  while (index.size() < 18) index.Add();
  index[17].start = 1717;
  index.Add();
  EXPECT_EQ(27u, index.capacity());  // grown by half
  EXPECT_EQ(1717u, index[17].start);
  // Records written before the index grows past its first and second blocks keep their
  // number and what they hold; the records of a full block never move.
  while (index.size() < kBlock) index.Add();
  index[100].depth = 7;
  index[kBlock - 1].start = 4242;
  const t7::XmlElement* held = &index[kBlock - 1];
  while (index.size() < 2 * kBlock + 5000) index.Add();
  EXPECT_GE(index.capacity(), 2 * kBlock + 5000);
  EXPECT_EQ(held, &index[kBlock - 1]);
  EXPECT_EQ(4242u, held->start);
  EXPECT_EQ(7u, index[100].depth);
  EXPECT_EQ(1717u, index[17].start);
  EXPECT_EQ(0u, index[2 * kBlock + 4999].start);  // new records start zeroed

  const uint32_t count = kBlock + 5000;
  std::string xml = "<r>";
  for (uint32_t i = 0; i < count; ++i) xml += "<e/>";
  xml += "<last>end</last></r>";
  bool wellFormed = false;
  CXmlIndexDoc doc = Indexed(xml, &wellFormed);
  EXPECT_TRUE(wellFormed);
  ASSERT_EQ(count + 3, doc.Elements().size());
  const uint32_t last = count + 2;
  EXPECT_EQ(u"last", doc.TagName(last));
  EXPECT_EQ(u"end", doc.ElementText(last));
  EXPECT_EQ(3u + 4u * count, doc.Elements()[last].start);
  EXPECT_EQ(262139u, doc.Elements()[kBlock].start);  // after "<r>" and 65534 "<e/>"
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"last"));
  EXPECT_EQ(last, doc.CurrentChild());
}

TEST(XmlReaderNavigation, SeekChildMovesForwardAmongChildren) {
  CXmlIndexDoc doc = Indexed("<r><k>1</k><x/><k>2</k><sub><k>3</k></sub></r>");
  doc.Rewind();
  EXPECT_FALSE(doc.EnterChild());  // no current child yet
  ASSERT_TRUE(doc.SeekChild(u"k"));
  EXPECT_EQ(u"1", doc.ChildText());
  ASSERT_TRUE(doc.SeekChild(u"k"));
  EXPECT_EQ(u"2", doc.ChildText());
  EXPECT_FALSE(doc.SeekChild(u"k"));  // the one inside sub is not a child
  EXPECT_EQ(u"2", doc.ChildText());   // a failed seek keeps the current child
  EXPECT_FALSE(doc.SeekChild(u"K"));
  EXPECT_FALSE(doc.SeekChild(u"su"));  // the whole name must match
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"sub"));
  ASSERT_TRUE(doc.EnterChild());
  ASSERT_TRUE(doc.SeekChild(u"k"));
  EXPECT_EQ(u"3", doc.ChildText());

  CXmlIndexDoc none = Indexed("no markup");
  none.Rewind();
  EXPECT_FALSE(none.SeekChild(u"k"));
  EXPECT_EQ(u"", none.ChildText());
}

// Past a few children an element's children are found by name through a table instead of a
// walk; the table must give what the walk gives: the first child of the name, names compared
// whole and case by case, nothing from deeper down. Greater-than signs in quoted values do
// not end a tag.
TEST(XmlReaderNavigation, FirstChildOfANameAmongManyChildren) {
  const std::string children =
      "<a t='x>y' u=\"p>'q\">a1</a><b>b1</b><a>a2</a><c>c1</c><c>c2</c><d/><e>e1</e>"
      "<f>f1</f><g>g1</g><A>upper</A><ab>ab1</ab><sub><k>k1</k></sub><c>c3</c>";
  // The same children under the root (indexed while the index is built) and under an
  // element further down (indexed the first time it is asked), and under one with few.
  CXmlIndexDoc doc = Indexed("<r>" + children + "<m>" + children + "</m><few><a>a1</a><a>a2</a></few></r>");
  const uint32_t root = doc.Elements()[0].firstChild;
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"m"));
  const uint32_t m = doc.CurrentChild();
  ASSERT_TRUE(doc.SeekChild(u"few"));
  const uint32_t few = doc.CurrentChild();
  struct Case {
    std::u16string_view name;
    std::u16string_view text;  // "<none>": no such child
  } cases[] = {{u"a", u"a1"},  {u"b", u"b1"},         {u"c", u"c1"},      {u"d", u""},
               {u"g", u"g1"},  {u"A", u"upper"},      {u"ab", u"ab1"},    {u"k", u"<none>"},
               {u"x", u"<none>"}, {u"", u"<none>"},   {u"a ", u"<none>"}, {u"su", u"<none>"}};
  for (const uint32_t parent : {root, m, few}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "parent " << parent << ", name " << t7::ToUtf8(c.name));
      if (parent == few && c.name != u"a" && c.name != u"x") continue;
      const uint32_t found = doc.FirstChildNamed(parent, c.name);
      EXPECT_EQ(c.text, found ? doc.ElementText(found) : u"<none>");
      EXPECT_EQ(found != 0 ? c.name : u"", doc.TagName(found));
    }
  }
  // Going on from a child found through the table walks to the next of the name.
  doc.Rewind();
  for (const std::u16string_view expected : {u"c1", u"c2", u"c3"}) {
    ASSERT_TRUE(doc.SeekChild(u"c"));
    EXPECT_EQ(expected, doc.ChildText());
  }
  EXPECT_FALSE(doc.SeekChild(u"c"));
  EXPECT_EQ(u"c3", doc.ChildText());
  EXPECT_FALSE(doc.SeekChild(u"a"));  // no a after c3: the current child stays
  EXPECT_EQ(u"c3", doc.ChildText());
}

// Deeper than a few open elements, end tags are checked against the open elements counted by
// name: a stray one is skipped, one of an outer element closes everything inside it.
TEST(XmlReaderIndex, EndTagsInADeepDocument) {
  std::string deep;
  for (int i = 0; i < 70; ++i) deep += "<d>";
  //  "<r><q>" then 70 "<d>": the stray end tag is at offset 216, the last d at 213.
  bool wellFormed = true;
  CXmlIndexDoc doc = Indexed("<r><q>" + deep + "</x></q><q2><d>t</d></q2></r>", &wellFormed);
  EXPECT_FALSE(wellFormed);
  const std::u16string& result = doc.ResultText();
  EXPECT_EQ(u"No start tag for end tag 'x' at offset 216", result.substr(result.find(u"No start")));
  ASSERT_EQ(75u, doc.Elements().size());  // document, r, q, 70 d, q2, d
  EXPECT_FALSE(doc.Elements()[2].notEnded);  // q, closed by its own end tag
  for (uint32_t d = 3; d < 73; ++d) EXPECT_TRUE(doc.Elements()[d].notEnded) << d;
  EXPECT_FALSE(doc.Elements()[74].notEnded);
  EXPECT_EQ(u"t", doc.ElementText(74));
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"q2"));
  EXPECT_EQ(doc.Elements()[1].firstChild, 2u);

  CXmlIndexDoc outer = Indexed("<r><q>" + deep + "</q></r>", &wellFormed);
  EXPECT_FALSE(wellFormed);
  const std::u16string& outerResult = outer.ResultText();
  EXPECT_EQ(u"End tag 'q' at offset 216 does not match start tag 'd' at offset 213",
            outerResult.substr(outerResult.find(u"End tag")));
  EXPECT_FALSE(outer.Elements()[2].notEnded);
  EXPECT_TRUE(outer.Elements()[72].notEnded);
  EXPECT_EQ(uint32_t{216 + 4 - 3}, outer.Elements()[2].length);  // "<q>" ... "</q>"
}

TEST(XmlReaderText, ElementTexts) {
  struct Case {
    std::string xml;
    std::u16string text;
  } cases[] = {
      {"<r><k>x &amp; y &#65;&#x42; &bogus; &lt</k></r>", u"x & y AB &bogus; &lt"},
      {"<r><k>&Aring;&AMP;&Eacute;&EACUTE;&eacute;</k></r>", u"\u00C5&\u00C9\u00C9\u00E9"},
      {"<r><k>one<![CDATA[<two>]]><!-- c --><?pi?>three</k></r>", u"one<two>three"},
      {"<r><k>  a <x/> b </k></r>", u""},
      {"<r><k/></r>", u""},
      {"<r><k>  kept  </k></r>", u"  kept  "},
      {"<r><k>&#x1F600;&#128512;</k></r>", u"\U0001F600\U0001F600"},
      {"<r><k>&#0;&#x110000;&#;&#x;&#12a;&amp</k></r>", u"&#0;&#x110000;&#;&#x;&#12a;&amp"},
      {"<r><k>&abcdefghij;&\u00E9;&#X41;&apos;</k></r>", u"&abcdefghij;&\u00E9;A'"},
      {"<r><k>a</x>b</k></r>", u"ab"},
      {"<r><k>unended", u"unended"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, TextOf(c.xml, u"k")) << c.xml;
}

TEST(XmlReaderText, NamedReferenceTable) {
  struct Case {
    std::u16string_view name;
    char16_t character;
  } cases[] = {
      {u"quot", 0x22},     {u"amp", 0x26},      {u"lt", 0x3C},        {u"gt", 0x3E},
      {u"apos", 0x27},     {u"nbsp", 0xA0},     {u"copy", 0xA9},      {u"reg", 0xAE},
      {u"szlig", 0xDF},    {u"yuml", 0xFF},     {u"fnof", 0x192},     {u"thetasym", 0x3D1},
      {u"hellip", 0x2026}, {u"euro", 0x20AC},   {u"trade", 0x2122},   {u"alefsym", 0x2135},
      {u"loz", 0x25CA},    {u"hearts", 0x2665}, {u"rArr", 0x21D2},    {u"rarr", 0x2192},
      // Pairs that differ only in case: each spelling its own letter, any other spelling of
      // the name the capitalised one.
      {u"Aring", 0xC5},    {u"aring", 0xE5},    {u"ARING", 0xC5},     {u"aRiNg", 0xC5},
      {u"Eacute", 0xC9},   {u"eacute", 0xE9},   {u"EACUTE", 0xC9},
      {u"Yuml", 0x178},    {u"YUML", 0x178},
      {u"OElig", 0x152},   {u"oelig", 0x153},   {u"OELIG", 0x152},
      {u"Scaron", 0x160},  {u"scaron", 0x161},
      {u"Omega", 0x3A9},   {u"omega", 0x3C9},   {u"OMEGA", 0x3A9},
      {u"Dagger", 0x2021}, {u"dagger", 0x2020}, {u"DAGGER", 0x2021},
      {u"Prime", 0x2033},  {u"prime", 0x2032},
      {u"lArr", 0x21D0},   {u"larr", 0x2190},   {u"LARR", 0x21D0},
      {u"AMP", 0x26},      {u"Nbsp", 0xA0},     {u"EURO", 0x20AC},
      {u"bogus", 0},       {u"", 0},            {u"ampx", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.character, t7::LookupNamedReference(c.name)) << t7::ToUtf8(c.name);
  }
  const auto refs = t7::NamedReferences();
  EXPECT_EQ(253u, refs.size());
  size_t pairs = 0;
  for (const auto& ref : refs) {
    for (const auto& other : refs) {
      if (other.name.size() != ref.name.size() || !(ref.name < other.name)) continue;
      bool sameFolded = true;
      for (size_t i = 0; i < ref.name.size(); ++i)
        sameFolded &= (ref.name[i] | 0x20) == (other.name[i] | 0x20);
      if (sameFolded) ++pairs;
    }
  }
  EXPECT_EQ(64u, pairs);
}

TEST(XmlReaderFile, LoadsAFileAndReportsAMissingOne) {
  const auto path = std::filesystem::temp_directory_path() / "t7-xml-reader-test.xml";
  {
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF<r><k>file</k></r>";
  }
  CXmlIndexDoc doc;
  ASSERT_TRUE(doc.LoadDocument(t7::FromUtf8(path.string())));
  EXPECT_TRUE(doc.BuildIndex());
  doc.Rewind();
  ASSERT_TRUE(doc.SeekChild(u"k"));
  EXPECT_EQ(u"file", doc.ChildText());
  std::filesystem::remove(path);

  EXPECT_FALSE(doc.LoadDocument(t7::FromUtf8(path.string())));
  EXPECT_EQ(u"No such file or directory", doc.ResultText());
  EXPECT_TRUE(doc.Text().empty());
  EXPECT_FALSE(doc.BuildIndex());
  doc.Rewind();
  EXPECT_FALSE(doc.SeekChild(u"r"));
}

TEST(XmlReaderNavigation, ADocumentNeverLoadedHasNoChildren) {
  CXmlIndexDoc doc;
  doc.Rewind();
  EXPECT_FALSE(doc.SeekChild(u"config"));
  EXPECT_FALSE(doc.EnterChild());
  EXPECT_EQ(doc.ChildText(), u"");
}

}  // namespace
