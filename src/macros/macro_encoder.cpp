/*
 * Turns a macro record into the byte image of one mouse slot and sends it. The image is a row of
 * two-byte slots: slot 0 takes the loop count, and ImageWriter fills the rest in order, one slot
 * for a key and two for a long pause. A short pause takes no slot of its own but is added to the
 * slot before it, so events must be written strictly in sequence. Encoding touches no device; only
 * the upload needs an open channel.
 */
#include "macros/macro_encoder.h"

#include <algorithm>

#include "buttons/key_tables.h"
#include "device/device_commands.h"

namespace t7 {

namespace {

struct LongPause {
  uint32_t upTo;  // the largest delay this unit holds in 16 bits
  uint8_t unitCode;
  uint32_t unitMs;
};
// Each limit is 65535 units: 65535 x 20 = 1310700. The rows run from fine to coarse and the first
// that fits is taken, so 2000 ms becomes unit 1 with count 100, and 2000000 ms becomes unit 2 with
// count 40000.
constexpr LongPause kLongPauses[] = {{1310700, 1, 20}, {3276750, 2, 50}, {6553500, 3, 100}};
constexpr uint32_t kMaxShortPause = 1270;
constexpr uint8_t kKeyRelease = 0x80;
constexpr uint8_t kPauseFieldMask = 0x7F;

class ImageWriter {
 public:
  explicit ImageWriter(MacroImage& image) : image_(image) {}

  bool Fits(size_t slots) const { return next_ + slots <= kMacroImageSlots; }
  int SlotCount() const { return static_cast<int>(next_); }

  void Key(bool release, uint8_t usage) {
    // The pause field starts at 1, so a key followed by 50 ms ends with 6, and one followed by
    // 1270 ms is cut from 128 to 127.
    image_[2 * next_] = static_cast<uint8_t>((release ? kKeyRelease : 0) | 1);
    image_[2 * next_ + 1] = usage;
    lastWasKey_ = true;
    ++next_;
  }
  void LongPauseRecord(uint8_t unitCode, uint16_t count) {
    image_[2 * next_] = 0;
    image_[2 * next_ + 1] = unitCode;
    WriteU16BE(image_, 2 * next_ + 2, count);
    lastWasKey_ = false;
    next_ += 2;
  }
  void Empty() {
    lastWasKey_ = false;
    ++next_;
  }
  // A short pause rides on byte 0 of the previous slot.
  void ShortPause(uint32_t units) {
    uint8_t& byte0 = image_[2 * (next_ - 1)];
    if (lastWasKey_) {
      uint32_t field = std::min<uint32_t>((byte0 & kPauseFieldMask) + units, kMaxKeyPause);
      byte0 = static_cast<uint8_t>((byte0 & kKeyRelease) | field);
    } else {
      byte0 = static_cast<uint8_t>(byte0 + units);
    }
  }

 private:
  MacroImage& image_;
  size_t next_ = 1;
  bool lastWasKey_ = false;
};

// Writes one event; false when its record does not fit.
bool EncodeEvent(ImageWriter& out, uint32_t event, bool first) {
  uint32_t value = MacroEventValue(event);
  switch (static_cast<MacroEventKind>(MacroEventKindByte(event))) {
    case MacroEventKind::KeyUp:
    case MacroEventKind::KeyDown:
      if (!out.Fits(1)) return false;
      out.Key(MacroEventKindByte(event) == static_cast<uint8_t>(MacroEventKind::KeyUp),
              MacroKeyUsage(value));
      return true;
    case MacroEventKind::Delay:
      // A leading delay has only the loop count before it, which a short pause would alter, so it
      // gets its own record.
      if (first) {
        if (!out.Fits(2)) return false;
        out.LongPauseRecord(3, static_cast<uint16_t>((value % 65536) / 100));
        return true;
      }
      if (value <= kMaxShortPause) {
        out.ShortPause(value / 10);
        return true;
      }
      for (const LongPause& unit : kLongPauses) {
        if (value <= unit.upTo) {
          if (!out.Fits(2)) return false;
          out.LongPauseRecord(unit.unitCode, static_cast<uint16_t>(value / unit.unitMs));
          return true;
        }
      }
      break;
  }
  // Delays above 6553500 ms and other kinds still use up one slot, left zero.
  if (!out.Fits(1)) return false;
  out.Empty();
  return true;
}

static_assert(kMacroImageBytes == kMacroImageSize);

}  // namespace

uint8_t MacroKeyUsage(uint32_t value) {
  // Without the range check the cast would turn 0x141 into 0x41 and name another key.
  return value <= 0xFF ? VkToComboUsage(static_cast<uint8_t>(value)) : 0;
}

EncodedMacro EncodeMacroImage(const MacroRecord& record) {
  EncodedMacro encoded;
  WriteU16BE(encoded.image, 0, static_cast<uint16_t>(record.loopCount));
  ImageWriter out(encoded.image);
  for (size_t i = 0; i < record.events.size(); ++i) {
    if (!EncodeEvent(out, record.events[i], i == 0)) break;
  }
  encoded.slotCount = out.SlotCount();
  return encoded;
}

bool UploadMacro(DeviceChannel& channel, Pacer& pacer, uint8_t slotNumber, Bytes image) {
  if (image.size() != kMacroImageBytes || slotNumber > kMaxMacroSlotNumber || !channel.IsOpen()) {
    return false;
  }
  if (!channel.SendCommand(MakeMacroCommand(slotNumber))) return false;
  pacer.Wait(kWaitAfterAnnounceMs);
  return channel.SendChunks(image);
}

int EncodeMacro(DeviceChannel& channel, Pacer& pacer, uint8_t slotNumber,
                const MacroRecord* record) {
  if (!record) return 0;
  EncodedMacro encoded = EncodeMacroImage(*record);
  UploadMacro(channel, pacer, slotNumber, encoded.image);
  return encoded.slotCount;
}

}  // namespace t7
