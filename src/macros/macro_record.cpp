/*
 * Converts a stored macro between its bytes and a MacroRecord. Decoding keeps the claimed size and
 * the number of bytes held side by side. Encoding writes no more than the smaller of the two, so
 * loading and saving a record never makes it longer.
 */
#include "macros/macro_record.h"

#include <algorithm>

#include "base/utf.h"

namespace t7 {

std::optional<MacroRecord> DecodeMacroRecord(Bytes stored) {
  if (stored.size() < kMacroMinReadableLength) return std::nullopt;
  MacroRecord record;
  record.size = ReadU32(stored, kMacroSizeAt);
  record.signature = ReadU32(stored, kMacroSignatureAt);
  record.id = ReadU32(stored, kMacroIdAt);
  record.reserved = ReadU32(stored, kMacroReservedAt);
  record.loopCount = ReadU32(stored, kMacroLoopCountAt);
  record.name = ReadFixedUtf16(stored, kMacroNameAt, kMacroNameUnits);
  record.heldLength = static_cast<uint32_t>(stored.size());
  // With 80 bytes read, a size of 72 and an event count of 100, end is 72 and (72 - 64) / 4 = 2
  // events are taken.
  size_t end = std::min<size_t>(stored.size(), record.size);
  if (stored.size() >= kMacroEventsAt && end > kMacroEventsAt) {
    size_t eventCount = ReadU32(stored, kMacroEventCountAt);
    size_t present = std::min((end - kMacroEventsAt) / 4, eventCount);
    record.events.reserve(present);
    for (size_t i = 0; i < present; ++i) {
      record.events.push_back(ReadU32(stored, kMacroEventsAt + 4 * i));
    }
  }
  return record;
}

std::vector<uint8_t> EncodeMacroRecord(const MacroRecord& record) {
  size_t length = std::min(record.size, record.heldLength);
  // The subtraction is unsigned, so without the test a length below 64 would wrap round to a huge
  // event count.
  size_t fitting = length > kMacroEventsAt ? (length - kMacroEventsAt) / 4 : 0;
  size_t written = std::min(fitting, record.events.size());
  // The buffer spans the whole header even when length is shorter, so the fixed-offset writes
  // below stay inside it; the final resize cuts it back.
  std::vector<uint8_t> bytes(std::max<size_t>(length, kMacroEventsAt), 0);
  MutableBytes b(bytes);
  WriteU32(b, kMacroSizeAt, record.size);
  WriteU32(b, kMacroSignatureAt, record.signature);
  WriteU32(b, kMacroIdAt, record.id);
  WriteU32(b, kMacroReservedAt, record.reserved);
  WriteU32(b, kMacroLoopCountAt, record.loopCount);
  WriteFixedUtf16(b, kMacroNameAt, kMacroNameUnits, FitMacroName(record.name));
  WriteU32(b, kMacroEventCountAt, static_cast<uint32_t>(written));
  for (size_t i = 0; i < written; ++i) WriteU32(b, kMacroEventsAt + 4 * i, record.events[i]);
  bytes.resize(length);
  return bytes;
}

std::u16string FitMacroName(std::u16string_view name) {
  return std::u16string(CutUtf16(name, kMacroNameUnits - 1));
}

}  // namespace t7
