// Conversions that both converters must give alike: the cases were checked against
// MultiByteToWideChar, and the Windows test runs them there too.
#pragma once

#include <cstdint>
#include <string_view>

namespace t7::test {

struct CodePageCase {
  uint32_t codePage;
  std::string_view bytes;
  std::u16string_view expected;
  bool converts = true;  // false: the converter refuses the code page
};

inline constexpr CodePageCase kCodePageCases[] = {
    // UTF-8: a cut-short sequence swallows the rest, other ill-formed parts one each.
    {65001, "a\xE2\x82\xAC", u"a\x20AC"},
    {65001, "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {65001, "\xE2\x82\x41", u"\xFFFD\x41"},
    {65001, "\xE2\x41", u"\xFFFD"},
    {65001, "a\xE2\x82", u"a\xFFFD"},
    {65001, "\xC0\x80", u"\xFFFD\xFFFD"},
    {65001, "\xED\xA0\x80", u"\xFFFD\xFFFD"},
    {65001, "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD"},
    {65001, "\xE0\x9F\x80", u"\xFFFD\xFFFD"},
    {65001, "\xF0\x8F\xBF\xBF", u"\xFFFD\xFFFD\xFFFD"},
    {65001, "\xED\x9F\xBF\xEF\xBF\xBF", u"\xD7FF\xFFFF"},
    {65001, "\xF5\x80\xFF", u"\xFFFD\xFFFD\xFFFD"},
    // Single-byte pages: undefined bytes still give a character.
    {1252, "\x80\x81\x8D\xE9\xFF", u"\x20AC\x0081\x008D\x00E9\x00FF"},
    {1253, "\xAA\xD2", u"\xF8F9\xF8FA"},
    {1251, "\xC0\xFF", u"\x0410\x044F"},
    {20127, "\xC7\xE9", u"\x0047\x0069"},
    {28591, "\xE9", u"\x00E9"},
    {20866, "\xC1", u"\x0430"},
    {437, "\x80", u"\x00C7"},
    {10000, "\x8E", u"\x00E9"},
    // Double-byte pages: a lead byte takes the next byte even when the pair is invalid.
    {932, "\x82\xA0" "a", u"\x3042" "a"},
    {932, "\x82\x20" "a", u"\x30FB" "a"},
    {932, "a\x82", u"a\x30FB"},
    {932, "\xA0\xFD", u"\xF8F0\xF8F1"},
    {936, "\xC4\xE3\x81\x20", u"\x4F60?"},
    {949, "\xB0\xA1" "a\xB0", u"\xAC00" "a?"},
    {950, "\xA4\x40\xA4\x20", u"\x4E00?"},
    {65000, "+AGEAYg-", u"ab"},
    // Pages the Windows converter refuses.
    {1200, "a", u"", false},
    {1201, "a", u"", false},
    {65005, "a", u"", false},
    {12000, "a", u"", false},
};

}  // namespace t7::test
