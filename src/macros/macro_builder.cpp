/*
 * Turns the editor's rows and loop text into a MacroRecord. BuildMacroRecord first merges
 * neighbouring delays in the caller's own list, then sizes the record, copies the events from the
 * first key on and settles the loop count through LoopCountFromText.
 */
#include "macros/macro_builder.h"

#include <algorithm>
#include <limits>

namespace t7 {

namespace {

bool IsWideSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

MacroEventKind KindOf(RowType type) {
  switch (type) {
    case RowType::KeyUp: return MacroEventKind::KeyUp;
    case RowType::KeyDown: return MacroEventKind::KeyDown;
    case RowType::Delay: break;
  }
  return MacroEventKind::Delay;
}

}  // namespace

std::u16string DelayRowText(uint32_t milliseconds) {
  std::string text = std::to_string(static_cast<int32_t>(milliseconds)) + "  ms";
  return std::u16string(text.begin(), text.end());
}

uint32_t AddDelays(uint32_t a, uint32_t b) {
  // Added in 64 bits so that the sum cannot wrap before the cap: 300000 and 50000 give 327670.
  uint64_t sum = static_cast<uint64_t>(a) + b;
  return static_cast<uint32_t>(std::min<uint64_t>(sum, kMaxMergedDelay));
}

std::optional<size_t> MergeDelayRows(std::vector<EventRow>& rows) {
  std::optional<size_t> merged;
  // The index stays put after a merge, so a whole run folds into its first row: 10, 20, 30 becomes
  // 30, 30 and then 60.
  for (size_t i = 1; i < rows.size();) {
    if (rows[i].type == RowType::Delay && rows[i - 1].type == RowType::Delay) {
      rows[i - 1].value = AddDelays(rows[i - 1].value, rows[i].value);
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      merged = i - 1;
    } else {
      ++i;
    }
  }
  return merged;
}

std::optional<int32_t> ParseDecimalText(std::u16string_view text) {
  size_t at = 0;
  while (at < text.size() && IsWideSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  size_t digitsAt = at;
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
    // Capping at each digit keeps any length of input from overflowing. The cap is one above the
    // largest int32_t so that -2147483648 still fits.
    magnitude = std::min(magnitude * 10 + (text[at] - u'0'), kLimit);
    ++at;
  }
  // Empty text counts as 0, but a lone space or sign has no digits and gives nullopt.
  if (at == digitsAt) return text.empty() ? std::optional<int32_t>(0) : std::nullopt;
  if (at != text.size()) return std::nullopt;
  int64_t value = negative ? -magnitude : magnitude;
  value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(value);
}

uint32_t LoopCountFromText(std::u16string_view text) {
  std::optional<int32_t> parsed = ParseDecimalText(text);
  if (!parsed || *parsed == 0) return 1;
  // A negative number becomes a huge unsigned one, so -1 ends up at the cap.
  return std::min(static_cast<uint32_t>(*parsed), kMaxLoopCount);
}

std::optional<MacroRecord> BuildMacroRecord(std::vector<EventRow>& rows,
                                            std::u16string_view loopText, uint32_t id,
                                            std::u16string_view name) {
  MergeDelayRows(rows);
  if (rows.empty()) return std::nullopt;
  MacroRecord record;
  record.size = kMacroHeaderSize + 4 * static_cast<uint32_t>(rows.size());
  record.heldLength = record.size;
  record.signature = kMacroSignature;
  record.id = id;
  bool keySeen = false;
  for (const EventRow& row : rows) {
    // Once a key is seen, later delays are kept: delay, key down, delay, key up stores three
    // events, while size above counts four rows.
    keySeen = keySeen || row.IsKey();
    if (!keySeen) continue;
    record.events.push_back(MakeMacroEvent(KindOf(row.type), row.value));
  }
  // Judged on the events kept, so a delay followed by one key down also qualifies; the loop text
  // is then ignored.
  bool singleKeyDown =
      record.events.size() == 1 &&
      MacroEventKindByte(record.events[0]) == static_cast<uint8_t>(MacroEventKind::KeyDown);
  record.loopCount = singleKeyDown ? kLoopSingleKeyDown : LoopCountFromText(loopText);
  record.name = FitMacroName(name);
  return record;
}

}  // namespace t7
