#include "actions/device_event_action.h"

namespace t7 {

namespace {

constexpr std::u16string_view kCaptureArguments[] = {u"-t desktop -p", u"-t window -p",
                                                     u"-t region -p"};

// The shell splits an unquoted document path at its first space.
std::u16string QuotedWhenSpaced(const std::u16string& path) {
  return path.find(u' ') == std::u16string::npos ? path : u"\"" + path + u"\"";
}

}  // namespace

void RunDeviceEventAction(uint32_t code, const SlotPath& slotPath, ComputerShell& shell) {
  if ((code & kActionEventMask) != kActionEventMask) return;
  const uint32_t index = (code >> 8) & 0x0F;
  const uint32_t kind = (code >> 8) & 0xF0;
  if (index >= 9 && index <= 11) {
    shell.StartCapture(kCaptureArguments[index - 9]);
    return;
  }
  if (index > 6) return;
  const std::u16string path = slotPath(static_cast<int>(index));
  // No Windows path holds a double quote; one would let the shell read past the path's end.
  if (path.empty() || path.find(u'"') != std::u16string::npos) return;
  switch (static_cast<ActionKind>(kind)) {
    case ActionKind::Sound:
      shell.PlaySoundFile(path);
      break;
    case ActionKind::Program:
      shell.Open(path);
      break;
    case ActionKind::File:
    case ActionKind::Folder:
      shell.Open(QuotedWhenSpaced(path));
      break;
  }
}

}  // namespace t7
