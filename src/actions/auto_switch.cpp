/*
 * Decides which profile entry should follow the foreground program. The cheap checks run first,
 * and the program name is fetched only if some entry could be switched to. Nothing is switched
 * here: the caller gets an index and reports a failure back through SwitchFailed, which can bar
 * that entry from later ticks.
 */
#include "actions/auto_switch.h"

namespace t7 {

namespace {
bool Tied(const TiedProgram& e) { return e.validEntry && e.autoSwitch && !e.program.empty(); }
}  // namespace

std::optional<int> AutoSwitcher::Tick(const TiedPrograms& entries, int activeEntry,
                                      const ForegroundProgram& foregroundProgram,
                                      bool modalOpen) const {
  if (modalOpen) return std::nullopt;
  bool anyCandidate = false;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    anyCandidate = anyCandidate || (Tied(entries[i]) && i != activeEntry && !rejected_[i]);
  }
  if (!anyCandidate) return std::nullopt;
  return Tick(entries, activeEntry, std::u16string_view(foregroundProgram()), false);
}

void AutoSwitcher::SwitchFailed(int entry, SwitchOutcome outcome) {
  // The index is checked because it addresses rejected_ directly; other outcomes leave the entry
  // eligible.
  if (entry < 0 || entry >= static_cast<int>(rejected_.size())) return;
  if (outcome == SwitchOutcome::Rejected || outcome == SwitchOutcome::CreateFailed) {
    rejected_[entry] = true;
  }
}

std::optional<int> AutoSwitcher::Tick(const TiedPrograms& entries, int activeEntry,
                                      std::u16string_view foregroundProgram,
                                      bool modalOpen) const {
  if (modalOpen) return std::nullopt;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const TiedProgram& e = entries[i];
    if (!Tied(e)) continue;
    if (e.program != foregroundProgram) continue;
    // The first tied entry with this name settles the tick. If entries 0 and 3 both name the
    // program and 0 is active, the result is no switch, not 3.
    if (i == activeEntry || rejected_[i]) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

std::u16string FileNameOf(std::u16string_view path) {
  size_t slash = path.find_last_of(u"\\/");
  // "C:\a\b.exe" gives "b.exe"; a path ending in a slash gives an empty name.
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

bool ProgramNameTaken(const TiedPrograms& entries, std::u16string_view program) {
  for (const TiedProgram& e : entries) {
    if (e.program == program) return true;
  }
  return false;
}

}  // namespace t7
