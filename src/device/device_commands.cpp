/*
 * Turns profile values into the bytes the mouse takes: eight-byte commands, and the DPI block that
 * follows its announcement. The functions keep no state, so the order of sending is left to the
 * caller. Values without a code are not reported as errors but get a fallback, zeros for an effect
 * and 0x80 for a DPI level.
 */
#include "device/device_commands.h"

namespace t7 {

namespace {
// Commands that announce data carry its length in bytes 3..4, little-endian.
DeviceCommand Announce(uint8_t number, uint8_t argument, uint16_t length) {
  // A macro image of 512 bytes is 0x0200, so byte 3 is 0x00 and byte 4 is 0x02; the 64-byte map
  // gives 0x40 and 0x00.
  return {number, 1, argument, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
          0,      0, 0};
}
}  // namespace

DeviceCommand MakeRateCommand(uint32_t rateCode) {
  return {kCommandRate, static_cast<uint8_t>(rateCode), 0, 0, 0, 0, 0, 0};
}

DeviceCommand MakeColourCommand(uint32_t colour) {
  return {kCommandColour,
          1,
          static_cast<uint8_t>(colour >> 8),
          static_cast<uint8_t>(colour),
          static_cast<uint8_t>(colour >> 16),
          0,
          0,
          0};
}

LightingEffect LightingEffectFor(uint32_t mode, uint32_t brightness, uint32_t speed) {
  switch (mode) {
    case 1:
      // Brightness 0 gives the same zeros as an unknown mode.
      if (brightness == 0) return {};
      return {1, static_cast<uint8_t>(brightness), 1};
    case 2:
      return {2, static_cast<uint8_t>(speed), 1};
    case 3:
      return {3, 2, 3};
    case 4:
      return {2, 10, 2};
    default:
      return {};
  }
}

DeviceCommand MakeEffectCommand(const LightingEffect& e) {
  return {kCommandEffect, 1, e.a, e.b, e.c, 0, 0, 0};
}

uint8_t DpiCode(uint32_t dpi) {
  switch (dpi) {
    case 250: return 0x01;
    case 500: return 0x02;
    case 1000: return 0x04;
    case 1250: return 0x05;
    case 1500: return 0x06;
    case 2000: return 0x08;
    case 2500: return 0x25;
    case 3000: return 0x26;
    default: return 0x80;
  }
}

DpiBlock MakeDpiBlock(const std::array<uint32_t, 3>& levels) {
  DpiBlock block;
  block.fill(0x80);
  for (size_t k = 0; k < levels.size(); ++k) {
    // Levels 500, 1000 and 2000 give 02 04 08 in bytes 0..2 and again in 8..10; the other ten
    // bytes keep 0x80.
    block[k] = DpiCode(levels[k]);
    block[k + 8] = block[k];
  }
  return block;
}

DeviceCommand MakeDpiTableCommand() { return Announce(kCommandDpiTable, 3, kDpiBlockSize); }
DeviceCommand MakeButtonMapCommand() { return Announce(kCommandButtonMap, 0, kButtonMapSize); }
DeviceCommand MakeMacroCommand(uint8_t number) {
  return Announce(kCommandMacro, number, kMacroImageSize);
}

}  // namespace t7
