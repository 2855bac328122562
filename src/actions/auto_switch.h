// The automatic profile switch: a profile tied to a program is made active when that program
// owns the foreground window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace t7 {

inline constexpr char16_t kUnknownProgram[] = u"Unknow";  // when the foreground is not readable

struct TiedProgram {
  bool validEntry = false;  // the entry carries its magic
  bool autoSwitch = false;
  std::u16string program;   // file name only
};
using TiedPrograms = std::array<TiedProgram, 5>;

class AutoSwitcher {
 public:
  // One tick: the entry to switch to, if any. Names compare exactly and case-sensitively.
  // Nothing happens while one of the program's modal windows is open, and an entry whose
  // profile file was rejected is skipped until the user ties a program again.
  std::optional<int> Tick(const TiedPrograms& entries, int activeEntry,
                          std::u16string_view foregroundProgram, bool modalOpen) const;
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
