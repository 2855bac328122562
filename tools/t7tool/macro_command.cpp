// t7tool macro build | encode: the record the editor builds from its rows, and the image a
// record becomes in one of the mouse's macro slots.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/hex.h"
#include "base/utf.h"
#include "macros/macro_builder.h"
#include "macros/macro_encoder.h"
#include "tools/t7tool/commands.h"

namespace {

using Json = nlohmann::ordered_json;

std::optional<uint32_t> ParseDigits(const std::string& text, int base, uint32_t max) {
  // Ten characters hold every 32-bit decimal, up to 4294967295. Ten hex digits stay below 2^40, so
  // the 64-bit value cannot overflow and max can be tested once after the loop.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int digit = (c >= '0' && c <= '9')                 ? c - '0'
                : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
  }
  if (value > max) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// An empty result means "no prefix", not an error. A bare "0x" counts as no prefix and is then
// refused by ParseDigits at the x.
std::optional<std::string> StripHexPrefix(const std::string& text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return text.substr(2);
  return std::nullopt;
}

// down:VK, up:VK (decimal or 0x hex) or delay:MS (decimal), each at most 0xFFFFFF.
std::optional<t7::EventRow> ParseRow(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string kind = text.substr(0, colon);
  std::string value = text.substr(colon + 1);
  std::optional<uint32_t> number;
  if (kind == "delay") {
    // No prefix is stripped here, so delay:0x10 is refused while down:0x10 is 16.
    number = ParseDigits(value, 10, t7::kMacroValueMask);
    if (number) return t7::EventRow{t7::RowType::Delay, *number};
    return std::nullopt;
  }
  if (kind != "down" && kind != "up") return std::nullopt;
  std::optional<std::string> hex = StripHexPrefix(value);
  // The prefix picks the base: down:0x41 is 65 and down:41 is 41.
  number = hex ? ParseDigits(*hex, 16, t7::kMacroValueMask)
               : ParseDigits(value, 10, t7::kMacroValueMask);
  if (!number) return std::nullopt;
  return t7::EventRow{kind == "down" ? t7::RowType::KeyDown : t7::RowType::KeyUp, *number};
}

// Words are hex with or without the prefix, so 10 means 16; unlike ParseRow, no decimal form
// exists.
std::optional<uint32_t> ParseWord(const std::string& text) {
  std::optional<std::string> hex = StripHexPrefix(text);
  const std::string& digits = hex ? *hex : text;
  // Tighter than the limit in ParseDigits: eight hex digits fill 32 bits, and a longer text is
  // refused even when its extra digits are leading zeros.
  if (digits.size() > 8) return std::nullopt;
  return ParseDigits(digits, 16, 0xFFFFFFFF);
}

std::string Format(const char* format, uint32_t value) {
  // Room for the longest text the callers here make: "delay:" and an 11-character int are 17
  // characters. snprintf would cut off anything longer.
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Writes a row in the form ParseRow reads, with the key in hex whatever base it was typed in:
// down:65 comes back as down:0x41.
std::string RowText(const t7::EventRow& row) {
  switch (row.type) {
    case t7::RowType::KeyDown: return Format("down:0x%02x", row.value);
    case t7::RowType::KeyUp: return Format("up:0x%02x", row.value);
    case t7::RowType::Delay: break;
  }
  return Format("delay:%d", row.value);
}

// valid is a plain function pointer, so just lambdas without captures fit. The validator keeps
// what as a pointer, so it has to be a string that lasts, such as a literal.
CLI::Validator Checked(bool (*valid)(const std::string&), const char* what) {
  return CLI::Validator(
      [valid, what](std::string& text) {
        return valid(text) ? std::string() : std::string(what) + ": " + text;
      },
      what);
}

void RunBuild(const std::string& loopText, const std::vector<std::string>& rowTexts) {
  std::vector<t7::EventRow> rows;
  for (const std::string& text : rowTexts) rows.push_back(*ParseRow(text));
  std::optional<t7::MacroRecord> record =
      t7::BuildMacroRecord(rows, t7::FromUtf8(loopText), 0, u"");
  Json out;
  out["rows"] = Json::array();
  // The rows come from the vector BuildMacroRecord was given, and are printed even when it makes
  // no record; then the record's fields are absent and the exit code is 1.
  for (const t7::EventRow& row : rows) out["rows"].push_back(RowText(row));
  if (record) {
    out["size"] = record->size;
    out["signature"] = Format("0x%08x", record->signature);
    out["loopCount"] = record->loopCount;
    out["eventCount"] = record->events.size();
    out["events"] = Json::array();
    for (uint32_t event : record->events) out["events"].push_back(t7::Hex32(event));
  }
  std::cout << out.dump() << "\n";
  t7tool::SetExitCode(record ? 0 : 1);
}

void RunEncode(uint32_t loopCount, const std::vector<std::string>& wordTexts) {
  t7::MacroRecord record;
  record.loopCount = loopCount;
  for (const std::string& text : wordTexts) record.events.push_back(*ParseWord(text));
  t7::EncodedMacro encoded = t7::EncodeMacroImage(record);
  Json out;
  out["slots"] = encoded.slotCount;
  out["image"] = t7::HexBytes(encoded.image);
  std::cout << out.dump() << "\n";
  t7tool::SetExitCode(0);
}

}  // namespace

static const bool registered = t7tool::Register([](CLI::App& app) {
  CLI::App* macro = app.add_subcommand("macro", "Macro records and their device images");
  // Exactly one of build and encode must follow; macro alone is a usage error, which main turns
  // into exit code 2.
  macro->require_subcommand(1);

  struct BuildArgs {
    std::string loop = "1";
    std::vector<std::string> rows;
  };
  auto build = std::make_shared<BuildArgs>();
  CLI::App* buildCommand = macro->add_subcommand("build", "Build a macro record from editor rows");
  // Has no check: the text goes to BuildMacroRecord as typed, whereas encode's --loop must be a
  // decimal up to 65535.
  buildCommand->add_option("--loop", build->loop, "Loop-count text");
  buildCommand->add_option("rows", build->rows, "down:VK, up:VK or delay:MS")
      ->check(Checked([](const std::string& t) { return ParseRow(t).has_value(); }, "row"));
  buildCommand->callback([build] { RunBuild(build->loop, build->rows); });

  struct EncodeArgs {
    std::string loop = "1";
    std::vector<std::string> words;
  };
  auto encode = std::make_shared<EncodeArgs>();
  CLI::App* encodeCommand = macro->add_subcommand("encode", "Encode event words into a slot image");
  encodeCommand->add_option("--loop", encode->loop, "Loop count, decimal")
      ->check(Checked([](const std::string& t) { return ParseDigits(t, 10, 0xFFFF).has_value(); },
                      "loop count"));
  encodeCommand->add_option("words", encode->words, "32-bit event words in hex")
      ->check(Checked([](const std::string& t) { return ParseWord(t).has_value(); }, "event word"));
  // The loop count is dereferenced untested: the text is either the default "1" or has passed the
  // same ParseDigits call as its check.
  encodeCommand->callback(
      [encode] { RunEncode(*ParseDigits(encode->loop, 10, 0xFFFF), encode->words); });
});
