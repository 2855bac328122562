// The automatic profile switch: a profile tied to a program is made active when that program
// owns the foreground window.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/profile_manager.h"

namespace t7 {

inline constexpr char16_t kUnknownProgram[] = u"Unknow";  // when the foreground is not readable

struct TiedProgram {
  bool validEntry = false;  // the entry carries its magic
  bool autoSwitch = false;
  std::u16string program;   // file name only
};
using TiedPrograms = std::array<TiedProgram, 5>;

// Reads the foreground program's name; asked only when a tick needs it.
using ForegroundProgram = std::function<std::u16string()>;

class AutoSwitcher {
 public:
  // One tick: the entry to switch to, if any. Names compare exactly and case-sensitively.
  // Nothing happens while one of the program's modal windows is open, and an entry given up
  // (see SwitchFailed) is skipped until the user ties a program again. The foreground name is
  // read only when some entry other than the active one could be switched to.
  std::optional<int> Tick(const TiedPrograms& entries, int activeEntry,
                          const ForegroundProgram& foregroundProgram, bool modalOpen) const;
  std::optional<int> Tick(const TiedPrograms& entries, int activeEntry,
                          std::u16string_view foregroundProgram, bool modalOpen) const;

  // After a switch to `entry` failed: a file refused for its content, or a missing file that
  // could not be made, is not tried again until the next tie; a file that could not be opened
  // this time, or the default file just made for a missing one, is tried on later ticks.
  void SwitchFailed(int entry, SwitchOutcome outcome);
  void MarkRejected(int entry) { rejected_[entry] = true; }
  void ClearRejections() { rejected_ = {}; }

 private:
  std::array<bool, 5> rejected_{};
};

// The file name of a path (after the last backslash or slash).
std::u16string FileNameOf(std::u16string_view path);

// True when any entry already holds exactly this program name.
bool ProgramNameTaken(const TiedPrograms& entries, std::u16string_view program);

}  // namespace t7
