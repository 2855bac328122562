// Building a macro record from the editor's event rows, and the loop-count text rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_record.h"

namespace t7 {

// The type of an event row; the row's item datum is (type << 24) | value.
enum class RowType : uint8_t { KeyUp = 2, KeyDown = 3, Delay = 4 };

inline constexpr uint32_t kMaxMergedDelay = 327670;  // ms

struct EventRow {
  RowType type = RowType::Delay;
  uint32_t value = 0;  // virtual-key code or pause in ms, 24 bits

  uint32_t ItemData() const {
    return (static_cast<uint32_t>(type) << 24) | (value & kMacroValueMask);
  }
  bool IsKey() const { return type != RowType::Delay; }
  bool operator==(const EventRow&) const = default;
};

// The text of a delay row: "%d  ms".
std::u16string DelayRowText(uint32_t milliseconds);

// Adds two pauses as the editor does, capped at kMaxMergedDelay.
uint32_t AddDelays(uint32_t a, uint32_t b);

// Replaces every run of adjacent delay rows by one row holding their sum (capped). Returns the
// index of the last merged row (the editor selects it), nullopt when nothing was merged.
std::optional<size_t> MergeDelayRows(std::vector<EventRow>& rows);

// Parses the text as the C library's wcstol does with a 32-bit long (leading white space and a
// sign allowed, out-of-range values clamped); the whole text must be consumed.
std::optional<int32_t> ParseDecimalText(std::u16string_view text);

// The loop count a record stores for the editor's loop-count text: 1 when the text does not
// parse or gives 0, else the number as unsigned 32 bits capped at kMaxLoopCount.
uint32_t LoopCountFromText(std::u16string_view text);

// Merges the delay rows in place (the visible list changes), then builds the record: nullopt
// when there are no rows. Delays before the first key row are dropped; `size` counts every
// row, so it can exceed 64 + 4 x the events kept.
std::optional<MacroRecord> BuildMacroRecord(std::vector<EventRow>& rows,
                                            std::u16string_view loopText, uint32_t id,
                                            std::u16string_view name);

}  // namespace t7
