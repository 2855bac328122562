// Turns an event code the mouse reported into the computer action of its button slot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "actions/computer_shell.h"

namespace t7 {

inline constexpr uint32_t kActionEventMask = 0x4000C000;  // bits 30, 15, 14: an action event

enum class ActionKind : uint8_t { Sound = 0xC0, Program = 0xD0, File = 0xE0, Folder = 0xF0 };

// The action path stored in button slot 0..6 of the profile shown now.
using SlotPath = std::function<std::u16string(int slot)>;

void RunDeviceEventAction(uint32_t code, const SlotPath& slotPath, ComputerShell& shell);

}  // namespace t7
