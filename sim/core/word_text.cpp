/*
 * Turns raw setting bytes into short display text. DescribeWord takes the first byte of a word as
 * its kind and passes later bytes to the key, mouse or consumer helper, while the DPI, rate and
 * effect functions stand alone. No state is kept, so calls may come in any order. A code without a
 * name still gives text: a hexadecimal or decimal number, or a dash for a DPI level.
 */
#include "sim/core/word_text.h"

#include <cstdio>

namespace t7::sim {

namespace {

std::string HexNumber(unsigned value, int digits) {
  char text[16];
  // The width is a minimum: 0x1C9 with four digits gives "0x01C9", and a larger value prints
  // wider. Even eight digits with the prefix fit the buffer.
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string KeyName(uint8_t usage) {
  // Letters run without gaps from 0x04, so 0x06 gives 'A' + 2, which is "C".
  if (usage >= 0x04 && usage <= 0x1D) return std::string(1, static_cast<char>('A' + usage - 0x04));
  if (usage >= 0x1E && usage <= 0x26) return std::string(1, static_cast<char>('1' + usage - 0x1E));
  // Zero follows nine in this numbering, so the arithmetic above would give ':' for it.
  if (usage == 0x27) return "0";
  if (usage >= 0x3A && usage <= 0x45) return Cat("F", std::to_string(usage - 0x3A + 1));
  switch (usage) {
    case 0x28: return "Enter";
    case 0x29: return "Esc";
    case 0x2A: return "Backspace";
    case 0x2B: return "Tab";
    case 0x2C: return "Space";
    case 0x4F: return "Right";
    case 0x50: return "Left";
    case 0x51: return "Down";
    case 0x52: return "Up";
    case 0xE0: return "Left Ctrl";
    case 0xE1: return "Left Shift";
    case 0xE2: return "Left Alt";
    case 0xE3: return "Left Win";
    default: return Cat("usage ", HexNumber(usage, 2));
  }
}

std::string MouseAction(uint8_t action) {
  switch (action) {
    case 0xF0: return "Left click";
    case 0xF1: return "Right click";
    case 0xF2: return "Middle click";
    case 0xF3: return "Back";
    case 0xF4: return "Forward";
    case 0xF7: return "Wheel up";
    case 0xF8: return "Wheel down";
    default: return Cat("Mouse action ", HexNumber(action, 2));
  }
}

std::string Consumer(unsigned usage) {
  switch (usage) {
    case 0xE9: return "Volume up";
    case 0xEA: return "Volume down";
    case 0xE2: return "Mute";
    case 0xCD: return "Play/Pause";
    case 0xB5: return "Next track";
    case 0xB6: return "Previous track";
    case 0xB7: return "Stop";
    default: return Cat("Consumer control ", HexNumber(usage, 4));
  }
}

// A table rather than a formula: codes up to 0x08 are multiples of 250, but 0x25 and 0x26 break
// that pattern. 0 marks a code without an entry.
int DpiOf(uint8_t code) {
  switch (code) {
    case 0x01: return 250;
    case 0x02: return 500;
    case 0x04: return 1000;
    case 0x05: return 1250;
    case 0x06: return 1500;
    case 0x08: return 2000;
    case 0x25: return 2500;
    case 0x26: return 3000;
    default: return 0;
  }
}

}  // namespace

std::string DescribeWord(const std::array<uint8_t, 4>& w) {
  // Must precede the switch, since an all-zero word also has kind 0x00 and would read "Key usage
  // 0x00".
  if (w == std::array<uint8_t, 4>{}) return "Nothing";
  switch (w[0]) {
    case 0x00: {
      std::string text = "Key ";
      static constexpr std::pair<uint8_t, const char*> kModifiers[] = {
          {0x01, "Ctrl+"}, {0x02, "Shift+"}, {0x04, "Alt+"}, {0x08, "Win+"}};
      // Names follow table order, so modifier byte 0x03 gives "Ctrl+Shift+". The upper four bits
      // leave no trace in the text.
      for (auto [bit, name] : kModifiers) {
        if (w[1] & bit) text += name;
      }
      return Cat(text, KeyName(w[2]));
    }
    case 0x01: return MouseAction(w[2]);
    // Low byte first: 0xCD followed by 0x00 gives 0x00CD, "Play/Pause".
    case 0x03: return Consumer(static_cast<unsigned>(w[2] | w[3] << 8));
    case 0x06:
      return Cat("Computer action ", HexNumber(static_cast<unsigned>(w[2] | w[3] << 8), 4));
    case 0x07: return "Fixed entry";
    case 0x09:
      // A slot count of 0 stands for 256, which one byte cannot hold.
      return Cat("Macro ", std::to_string(w[2]), " (", std::to_string(w[3] ? w[3] : 256),
                 " slots)");
    default: return Cat("Unknown word ", HexNumber(w[0], 2));
  }
}

std::string DescribeDpi(const std::array<uint8_t, 16>& dpi) {
  std::string text;
  for (int k = 0; k < 3; ++k) {
    if (k) text += " / ";
    int value = DpiOf(dpi[k]);
    text += value ? std::to_string(value) : "-";
  }
  return text;
}

std::string DescribeRate(uint8_t rateCode) {
  // Also keeps zero out of the division below, which drops fractions: code 3 gives "333 Hz".
  if (rateCode == 0) return "not set";
  return Cat(std::to_string(1000 / rateCode), " Hz");
}

std::string DescribeEffect(const std::array<uint8_t, 3>& e) {
  switch (e[0]) {
    case 0: return "Off";
    case 1: return Cat("Steady, brightness ", std::to_string(e[1]));
    case 2:
      // This exact pair has to be tested before the general case, which would otherwise call it
      // breathing with speed 10.
      if (e[1] == 10 && e[2] == 2) return "Colour cycle";
      return Cat("Breathing, speed ", std::to_string(e[1]));
    default:
      return Cat("Effect ", std::to_string(e[0]), " ", std::to_string(e[1]), " ",
                 std::to_string(e[2]));
  }
}

}  // namespace t7::sim
