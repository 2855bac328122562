#include <array>
#include <string>
#include <vector>

#include "actions/device_event_action.h"
#include "fuzz/exercises.h"

namespace t7::fuzz {

namespace {

struct ShellCall {
  char what;  // 's' sound, 'o' open, 'c' capture
  std::u16string argument;
};

class RecordingShell final : public ComputerShell {
 public:
  void PlaySoundFile(const std::u16string& path) override { calls.push_back({'s', path}); }
  void Open(const std::u16string& target) override { calls.push_back({'o', target}); }
  void StartCapture(std::u16string_view arguments) override {
    calls.push_back({'c', std::u16string(arguments)});
  }
  std::vector<ShellCall> calls;
};

bool IsCaptureArgument(std::u16string_view arguments) {
  return arguments == u"-t desktop -p" || arguments == u"-t window -p" || arguments == u"-t region -p";
}

}  // namespace

// Input: the event code (4 bytes, little-endian), then the seven slot paths, one byte a unit,
// separated by zero bytes.
bool ExerciseDeviceEvent(const uint8_t* data, size_t size) {
  if (size < 4) return true;
  const uint32_t code = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
  std::array<std::u16string, 7> paths;
  size_t slot = 0;
  for (size_t i = 4; i < size && slot < paths.size(); ++i) {
    if (data[i] == 0) ++slot;
    else paths[slot].push_back(data[i]);
  }
  int asked = -1;
  RecordingShell shell;
  RunDeviceEventAction(code, [&](int s) {
    asked = s;
    return s >= 0 && s < 7 ? paths[s] : std::u16string(u"\\outside");
  }, shell);

  T7_INVARIANT(shell.calls.size() <= 1);
  const bool action = (code & 0x4000C000) == 0x4000C000;
  T7_INVARIANT(action || (shell.calls.empty() && asked == -1));
  if (shell.calls.empty()) return true;
  const ShellCall& call = shell.calls[0];
  if (call.what == 'c') {
    T7_INVARIANT(IsCaptureArgument(call.argument));
    return true;
  }
  // A slot's action runs exactly the slot's path: as given, or in one pair of quotes when it
  // holds a space; a path that could break out of its quotes runs nothing.
  T7_INVARIANT(asked >= 0 && asked <= 6);
  const std::u16string& path = paths[asked];
  T7_INVARIANT(path.find(u'"') == std::u16string::npos);
  T7_INVARIANT(call.argument == path || call.argument == u"\"" + path + u"\"");
  return true;
}

}  // namespace t7::fuzz
