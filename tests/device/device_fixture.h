// A device link wired to the virtual mouse in the same process, with a recording pacer, and a
// stand-in for the button-map builder that uploads hand-built macro images with the macro
// upload (command 19, 10 ms, sixteen chunks), then waits 3 ms per produced word.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/pacer.h"
#include "device/apply_profile.h"
#include "device/driver_channel.h"
#include "device/event_semaphore.h"
#include "sim/core/mouse_json.h"
#include "sim/core/sim_link.h"
#include "sim/core/virtual_mouse.h"

namespace t7::test {

using ButtonWord = std::array<uint8_t, 4>;
using MacroImage = std::array<uint8_t, 512>;

// A slot's function as the map builder sees it: a word, a macro image, or nothing.
struct SlotFunction {
  std::optional<ButtonWord> word;
  std::optional<MacroImage> macro;
  int macroSlotCount = 0;
};

inline constexpr std::array<int, 7> kSlotEntries = {0, 1, 2, 4, 5, 14, 15};

inline std::array<SlotFunction, 7> DefaultSlots() {
  const std::array<uint8_t, 7> actions = {0xF0, 0xF1, 0xF2, 0xF4, 0xF3, 0xF7, 0xF8};
  std::array<SlotFunction, 7> slots;
  for (size_t i = 0; i < slots.size(); ++i) slots[i].word = ButtonWord{0x01, 0x00, actions[i], 0};
  return slots;
}

// A macro image built by hand: header loop count, then the given slot bytes.
inline MacroImage MakeImage(uint16_t loop, std::vector<uint8_t> records) {
  MacroImage image{};
  image[0] = static_cast<uint8_t>(loop >> 8);
  image[1] = static_cast<uint8_t>(loop);
  for (size_t i = 0; i < records.size(); ++i) image[2 + i] = records[i];
  return image;
}

class ScriptedUploadSteps final : public ProfileUploadSteps {
 public:
  ScriptedUploadSteps(DriverChannel& channel, Pacer& pacer, std::array<SlotFunction, 7> slots)
      : channel_(channel), pacer_(pacer), slots_(slots) {}

  ButtonMap BuildButtonMap(const std::function<void(int)>& beforeSlot) override {
    ButtonMap map{};
    map[12] = 0x07;
    map[14] = 0x03;
    uint8_t number = 1;
    for (int i = 0; i < 7; ++i) {
      beforeSlot(i);
      const SlotFunction& slot = slots_[i];
      std::optional<ButtonWord> word = slot.word;
      if (slot.macro) {
        UploadMacro(channel_, pacer_, number, *slot.macro);
        word = ButtonWord{0x09, 0x00, number, static_cast<uint8_t>(slot.macroSlotCount)};
        ++number;
      }
      if (!word) continue;
      for (int b = 0; b < 4; ++b) map[4 * kSlotEntries[i] + b] = (*word)[b];
      pacer_.Wait(3);
    }
    return map;
  }
  bool SaveProfileTable() override {
    ++tableSaves;
    return tableSaveWorks;
  }
  bool SaveActiveProfile() override {
    ++profileSaves;
    return profileSaveWorks;
  }

  int tableSaves = 0;
  int profileSaves = 0;
  bool profileSaveWorks = true;
  bool tableSaveWorks = true;

 private:
  DriverChannel& channel_;
  Pacer& pacer_;
  std::array<SlotFunction, 7> slots_;
};

class RecordingPointer final : public PointerSettings {
 public:
  bool SetMouse(const std::array<int, 3>& values) override {
    mouse.push_back(values);
    return true;
  }
  bool SetMouseSpeed(uint32_t speed) override {
    speeds.push_back(speed);
    return true;
  }
  std::vector<std::array<int, 3>> mouse;
  std::vector<uint32_t> speeds;
};

// One logged request as "kind:hexdata" (", refused" appended when refused), the shape the
// expectations are written in.
inline std::vector<std::string> Requests(const std::vector<sim::LogEntry>& log) {
  std::vector<std::string> out;
  for (const sim::LogEntry& e : log) {
    if (e.code != 0x22240C) continue;
    std::string s = std::to_string(e.kind.value_or(0)) + ":" + HexBytes(e.data);
    if (e.refused) s += ", refused";
    out.push_back(s);
  }
  return out;
}

struct DeviceLink {
  sim::VirtualMouse mouse{[] { return 0.0; }};
  sim::SimDriverPort port{mouse};
  sim::SimDeviceList devices{mouse};
  CountingSemaphore semaphore{0x1234};
  RecordingPacer pacer;
  DriverChannel channel{port, semaphore, pacer};
  RecordingPointer pointer;
  ApplyProfileLink Link() { return {devices, channel, pacer, pointer}; }
};

}  // namespace t7::test
