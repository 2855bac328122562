/*
 * Packs a row's kind and value into one data word and maps the kind to its text offset and icon
 * file.
 */
#include "controls/list_rows.h"

namespace t7::controls {

uint32_t ListRowData(uint32_t kind, uint32_t value, bool keepPlainValue) {
  if (keepPlainValue && kind == 0) return value;
  // Kind 3 with value 0x10 gives 0x03000010; value bits above the low 24 are dropped.
  return (kind << 24) | (value & 0xFFFFFFu);
}

int ListRowTextOffset(uint32_t kind) { return kind == 0 ? 5 : 26; }

const char16_t* ListRowIconFile(uint32_t kind, bool selected) {
  switch (kind) {
    case 2:
      return selected ? u"up_select.png" : u"up_normal.png";
    case 3:
      return selected ? u"down_select.png" : u"down_normal.png";
    case 4:
      return selected ? u"delay_select.png" : u"delay_normal.png";
    default:
      return nullptr;
  }
}

}  // namespace t7::controls
