// Doubles shared by the macro tests: a recording driver channel, a usage table of profile
// macro ids, recorded messages, and a store with the macro root filled from raw values.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/device_channel.h"
#include "base/memory_settings_store.h"
#include "macros/macro_store.h"

namespace t7::test {

class RecordingChannel final : public DeviceChannel {
 public:
  bool IsOpen() const override { return open; }
  bool SendCommand(const DeviceCommand& command) override {
    commands.push_back(command);
    return commandSucceeds;
  }
  bool SendChunks(Bytes data) override {
    chunkCalls.emplace_back(data.begin(), data.end());
    return chunksSucceed;
  }

  bool open = true;
  bool commandSucceeds = true;
  bool chunksSucceed = true;
  std::vector<DeviceCommand> commands;
  std::vector<std::vector<uint8_t>> chunkCalls;
};

class FixedUsage final : public MacroUsage {
 public:
  bool IsMacroInUse(uint32_t id) const override { return ids.count(id) > 0; }
  std::set<uint32_t> ids;
};

class RecordedMessages final : public MacroMessages {
 public:
  void ShowMessageBox(std::u16string_view text, std::u16string_view caption) override {
    boxes.push_back(std::u16string(caption) + u"|" + std::u16string(text));
  }
  void ShowInfo(std::u16string_view text) override { infos.emplace_back(text); }
  void Trace(std::u16string_view text) override { traces.emplace_back(text); }

  std::vector<std::u16string> boxes;
  std::vector<std::u16string> infos;
  std::vector<std::u16string> traces;
};

// Puts raw bytes under the macro key named `keyName`.
inline void PutMacroValue(MemorySettingsStore& store, std::u16string_view keyName,
                          const std::vector<uint8_t>& bytes, uint32_t type = kValueBinary) {
  std::u16string path = std::u16string(kMacroRoot) + std::u16string(keyName);
  store.CreateKey(path, kKeyAllAccess);
  store.WriteValue(path, u"", type, bytes);
}

}  // namespace t7::test
