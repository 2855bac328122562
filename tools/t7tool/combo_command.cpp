// t7tool combo MODIFIERS VK: the text and the button word of a key combination.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/hex.h"
#include "base/utf.h"
#include "buttons/function_catalogue.h"
#include "buttons/key_tables.h"
#include "tools/t7tool/commands.h"

namespace {

// A decimal number, or a hexadecimal one after "0x"; nothing else (no sign, no spaces).
std::optional<unsigned> ParseNumber(const std::string& text) {
  // The size test keeps a bare "0x" out: it is then read as decimal and fails at the x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  // Eight digits at most keep value within 32 bits: 99999999 and FFFFFFFF both fit, so the loop
  // needs no overflow test.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    // For 0x1F, value is 1 after the first digit, then 1 * 16 + 15 = 31.
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
  }
  return value;
}

// CLI11 takes an empty string from a validator as acceptance and any other as the error text; main
// turns that error into exit code 2. max is captured by value because the validator outlives this
// call.
CLI::Validator NumberUpTo(unsigned max) {
  return CLI::Validator(
      [max](std::string& text) -> std::string {
        auto value = ParseNumber(text);
        if (!value || *value > max) {
          return "expected 0.." + std::to_string(max) + " in decimal or 0x hex, got " + text;
        }
        return {};
      },
      "0.." + std::to_string(max));
}


// Both texts must have passed NumberUpTo: the optionals are dereferenced unchecked, and the limits
// 15 and 255 keep the casts to uint8_t from cutting anything off.
void Combo(const std::string& modifiersText, const std::string& vkText) {
  t7::FunctionRecord record;
  record.modifiers = static_cast<uint8_t>(*ParseNumber(modifiersText));
  record.key = static_cast<uint8_t>(*ParseNumber(vkText));
  t7::UsKeyboardLayout layout;
  nlohmann::ordered_json out{
      {"text", t7::ToUtf8(t7::KeyComboText(record, true, layout))},
      {"key", t7::ToUtf8(t7::KeyComboText(record, false, layout))},
      {"word", t7::WordHex(t7::MakeComboWord(record.modifiers, record.key))}};
  std::cout << out.dump() << "\n";
}

const bool registered = t7tool::Register([](CLI::App& app) {
  auto* combo = app.add_subcommand("combo", "Text and button word of a key combination");
  // The options write into these strings at parse time, after this lambda has returned; the
  // callback's copies of the pointers keep them alive.
  auto modifiers = std::make_shared<std::string>();
  auto vk = std::make_shared<std::string>();
  combo->add_option("MODIFIERS", *modifiers, "Modifier bits: 1 Ctrl, 2 Shift, 4 Alt, 8 Win")
      ->required()
      ->check(NumberUpTo(15));
  combo->add_option("VK", *vk, "Virtual-key code of the main key, 0 for none")
      ->required()
      ->check(NumberUpTo(255));
  combo->callback([modifiers, vk] { Combo(*modifiers, *vk); });
});

}  // namespace
