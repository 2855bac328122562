/*
 * Builds names as plain UTF-16 strings without touching a window. ColourName assembles its
 * channels with LabelledValue, which formats numbers through Decimal.
 */
#include "controls/accessible_names.h"

namespace t7::controls {

namespace {

std::u16string Decimal(long long value) {
  std::string digits = std::to_string(value);
  // Digits and the minus sign are ASCII, so widening each char is exact.
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string NameAsWindowText(std::u16string_view name) {
  std::u16string text;
  text.reserve(name.size());
  for (char16_t c : name) {
    text += c;
    if (c == u'&') text += u'&';
  }
  return text;
}

std::u16string ColourName(uint32_t colour, const ChannelWords& words) {
  // All three words or none, so that words and letters never mix in one name.
  const bool worded = !words.red.empty() && !words.green.empty() && !words.blue.empty();
  const std::u16string_view names[3] = {worded ? words.red : u"R", worded ? words.green : u"G",
                                        worded ? words.blue : u"B"};
  std::u16string text;
  for (int channel = 0; channel < 3; ++channel) {
    if (channel > 0) text += u", ";
    // Red is the lowest byte: 0x007E05FA gives 250, then 5, then 126.
    text += LabelledValue(names[channel], (colour >> (8 * channel)) & 0xFF);
  }
  return text;
}

std::u16string LabelledValue(std::u16string_view label, long long value) {
  if (label.empty()) return Decimal(value);
  return std::u16string(label) + u' ' + Decimal(value);
}

std::u16string NameWithDetail(std::u16string_view name, std::u16string_view detail) {
  if (name.empty()) return std::u16string(detail);
  return std::u16string(name) + u", " + std::u16string(detail);
}

}  // namespace t7::controls
