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

// Message boxes as "title|text", information dialogs as their text.
class RecordedMessages final : public Prompts {
 public:
  void ShowMessage(OwnerWindow owner, std::u16string_view title,
                   std::u16string_view text) override {
    owners.push_back(owner);
    boxes.push_back(std::u16string(title) + u"|" + std::u16string(text));
  }
  bool ShowInformation(OwnerWindow owner, std::u16string_view text, bool withCancel) override {
    owners.push_back(owner);
    infos.emplace_back(text);
    return !withCancel;
  }

  std::vector<std::u16string> boxes;
  std::vector<std::u16string> infos;
  std::vector<OwnerWindow> owners;
};

// A failure rule that fails every call of one kind.
inline MemorySettingsStore::FailureRule FailEvery(MemorySettingsStore::Op op) {
  return
      [op](MemorySettingsStore::Op o, std::u16string_view, std::u16string_view) { return o == op; };
}

// Puts raw bytes under the macro key named `keyName`.
inline void PutMacroValue(MemorySettingsStore& store, std::u16string_view keyName,
                          const std::vector<uint8_t>& bytes, uint32_t type = kValueBinary) {
  std::u16string path = std::u16string(kMacroRoot) + std::u16string(keyName);
  store.CreateKey(path, kKeyAllAccess);
  store.WriteValue(path, u"", type, bytes);
}

}  // namespace t7::test
