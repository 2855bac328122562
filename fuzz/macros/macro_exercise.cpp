/*
 * Stores the input as a macro value in an in-memory settings store, then follows it through
 * listing, loading, the editor's rows and the upload encoding, checking limits between stages. One
 * store object serves the whole run, so the later stages work from the value written at the start.
 * The upload goes to a channel that records it, and the recorded chunks are replayed last by the
 * simulator.
 */
#include <vector>

#include "base/memory_settings_store.h"
#include "fuzz/exercises.h"
#include "macros/macro_editor_model.h"
#include "macros/macro_encoder.h"
#include "macros/macro_store.h"
#include "sim/core/virtual_mouse.h"
#include "tests/config/recording_fakes.h"

namespace t7::fuzz {

namespace {

class NoUsage final : public MacroUsage {
 public:
  bool IsMacroInUse(uint32_t) const override { return false; }
};

// Keeps what an upload sends, as the mouse would receive it.
class CapturingChannel final : public DeviceChannel {
 public:
  bool IsOpen() const override { return true; }
  bool SendCommand(const DeviceCommand& command) override {
    commands.push_back(command);
    return true;
  }
  bool SendChunks(Bytes data) override {
    // A length that is not a multiple of 32 is refused and nothing is kept: 40 bytes leave 8 over.
    // Empty data passes.
    if (data.size() % 32 != 0) return false;
    chunks.insert(chunks.end(), data.begin(), data.end());
    return true;
  }
  std::vector<DeviceCommand> commands;
  std::vector<uint8_t> chunks;
};

// Takes the id from the record's own field, so that the value is stored under the key its id leads
// to. Input that ends before the field does gets id 1, so truncated records are tried too.
uint32_t IdOf(const uint8_t* data, size_t size) {
  if (size < kMacroIdAt + 4) return 1;
  return ReadU32(Bytes(data, size), kMacroIdAt) & kMacroIdMask;
}

}  // namespace

bool ExerciseMacroRecord(const uint8_t* data, size_t size) {
  MemorySettingsStore settings;
  NoUsage usage;
  test::RecordingPrompts prompts;
  CMacroStore store(settings, usage, prompts);
  const uint32_t id = IdOf(data, size);
  const std::u16string key = MacroKeyPath(id);
  settings.CreateKey(key, kKeyAllAccess);
  settings.WriteValue(key, u"", kValueBinary, Bytes(data, size));

  const std::vector<MacroListEntry> list = store.EnumMacros();
  // Only one key was created, so a second entry would be invented; no entry at all is allowed.
  T7_INVARIANT(list.size() <= 1);
  for (const MacroListEntry& entry : list) {
    T7_INVARIANT(entry.name.size() <= kMacroNameUnits);
  }

  const std::optional<MacroRecord> record = store.LoadMacro(id);
  if (record) {
    // Nothing is read past the bytes that were stored.
    T7_INVARIANT(record->heldLength <= size);
    T7_INVARIANT(record->events.empty() || kMacroEventsAt + 4 * record->events.size() <= size);
    T7_INVARIANT(record->name.size() <= kMacroNameUnits);
  }

  // The editor shows the stored macro.
  MacroEditorModel editor(store, [](std::u16string_view) {});
  editor.Initialise();
  for (const EventRow& row : editor.EventRows()) (void)EventRowText(row);
  (void)editor.LoopText();

  // The mouse receives an image it can replay, whatever the record held.
  CapturingChannel channel;
  RecordingPacer pacer;
  // The third argument is the low three bits of the id, so id 13 gives 5. A record that did not
  // load is passed as null and must send nothing.
  const int slots = EncodeMacro(channel, pacer, static_cast<uint8_t>(id & 7), record ? &*record : nullptr);
  if (!record) {
    T7_INVARIANT(slots == 0 && channel.commands.empty() && channel.chunks.empty());
    return true;
  }
  T7_INVARIANT(slots >= 1 && slots <= static_cast<int>(kMacroImageSlots));
  // The full image size is expected whatever slot count came back.
  T7_INVARIANT(channel.commands.size() == 1 && channel.chunks.size() == kMacroImageSize);
  (void)sim::ReplayMacro(channel.chunks, slots);
  return true;
}

}  // namespace t7::fuzz
