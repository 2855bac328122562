// Rows of CListBoxEx: the data word (kind in the top byte, a 24-bit value below), where a
// row's text starts and which icon file a kind shows.
#pragma once

#include <cstdint>

namespace t7::controls {

inline constexpr int kListRowHeight = 20;
inline constexpr int kListRenameLimit = 10;

// The data word of a row. AddRow keeps the value unchanged for kind 0 (`keepPlainValue`).
uint32_t ListRowData(uint32_t kind, uint32_t value, bool keepPlainValue = false);
inline uint32_t ListRowKind(uint32_t data) { return data >> 24; }
inline uint32_t ListRowValue(uint32_t data) { return data & 0xFFFFFFu; }

// Text start relative to the row's left edge: 5 for kind 0, 26 for every other kind.
int ListRowTextOffset(uint32_t kind);
// The icon file of a kind ("up_select.png" ...), or nullptr for a kind without icon.
const char16_t* ListRowIconFile(uint32_t kind, bool selected);

}  // namespace t7::controls
