/*
 * Reads the leading decimal number of a typed text and gives the nearer limit when it lies outside
 * a range.
 */
#include "controls/numeric_text.h"

namespace t7::controls {

long long ReadDecimal(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  constexpr long long kCeiling = 1LL << 40;  // far beyond any int; stops overflow
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // From 2^40 on, further digits are skipped, so the value stays under 1.1e13 and still compares
    // as beyond either int limit.
    if (value < kCeiling) value = value * 10 + (text[i] - u'0');
  }
  return negative ? -value : value;
}

std::optional<int> NumericReplacement(std::u16string_view text, int lowest, int highest) {
  long long value = ReadDecimal(text);
  if (value < lowest) return lowest;
  if (value > highest) return highest;
  return std::nullopt;
}

}  // namespace t7::controls
