/*
 * Finds the mouse by searching each listed hardware id for the wanted part, with ASCII letters
 * folded to upper case on both sides.
 */
#include "device/presence.h"

namespace t7 {

namespace {
char16_t FoldCase(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }
}  // namespace

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part) {
  if (part.size() > text.size()) return false;
  // An empty part matches at position 0, even in an empty text.
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < part.size() && FoldCase(text[at + i]) == FoldCase(part[i])) ++i;
    if (i == part.size()) return true;
  }
  return false;
}

bool IsMousePresent(DeviceList& devices, std::u16string_view hardwareId) {
  for (const std::u16string& id : devices.FirstHardwareIds()) {
    if (ContainsIgnoringCase(id, hardwareId)) return true;
  }
  return false;
}

}  // namespace t7
