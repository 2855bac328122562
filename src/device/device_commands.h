// The commands of the mouse that a profile upload sends, and the blocks that follow them.
#pragma once

#include <array>
#include <cstdint>

#include "base/device_channel.h"

namespace t7 {

enum DeviceCommandNumber : uint8_t {
  kCommandRate = 0x01,
  kCommandColour = 0x0C,
  kCommandEffect = 0x0D,
  kCommandDpiTable = 0x11,
  kCommandButtonMap = 0x12,
  kCommandMacro = 0x13,
};

constexpr size_t kDpiBlockSize = 16;
constexpr size_t kButtonMapSize = 64;
constexpr size_t kMacroImageSize = 512;
constexpr uint32_t kWaitAfterAnnounceMs = 10;

using DpiBlock = std::array<uint8_t, kDpiBlockSize>;
using ButtonMapBytes = std::array<uint8_t, kButtonMapSize>;

struct LightingEffect {
  uint8_t a = 0, b = 0, c = 0;
};

DeviceCommand MakeRateCommand(uint32_t rateCode);
// From a colour 0x00BBGGRR: 0C 01 G R B 00 00 00.
DeviceCommand MakeColourCommand(uint32_t colour);
LightingEffect LightingEffectFor(uint32_t mode, uint32_t brightness, uint32_t speed);
DeviceCommand MakeEffectCommand(const LightingEffect& effect);
uint8_t DpiCode(uint32_t dpi);  // 0x80 for an unused level or a value without a code
DpiBlock MakeDpiBlock(const std::array<uint32_t, 3>& levels);
DeviceCommand MakeDpiTableCommand();
DeviceCommand MakeButtonMapCommand();
DeviceCommand MakeMacroCommand(uint8_t number);

}  // namespace t7
