// The macro store: one registry key per macro under the macro root, named by the id as eight
// lowercase hex digits, holding the record as its unnamed binary value. Nothing is cached:
// every operation reads or writes the store afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_store.h"
#include "config/prompts.h"
#include "macros/macro_record.h"

namespace t7 {

inline constexpr std::u16string_view kMacroRoot = u"Software\\ZELVO\\T7Mouse\\Macro\\";
inline constexpr std::u16string_view kRenameErrorText = u"      Rename Error     ";
inline constexpr std::u16string_view kWarningCaption = u"Warning";

// Whether any button of any profile entry refers to a macro (all seven macro ids of all five
// entries, whatever function the buttons have now).
class MacroUsage {
 public:
  virtual ~MacroUsage() = default;
  virtual bool IsMacroInUse(uint32_t id) const = 0;
};

struct MacroListEntry {
  uint32_t id = 0;  // from the record, not from the key name
  std::u16string name;
  bool operator==(const MacroListEntry&) const = default;
};

enum class MacroDeleteResult {
  Deleted,
  NotStored,  // there was no key for the id (a macro never saved): nothing to delete
  InUse,      // refused: a profile's button refers to it
  Failed,     // the key exists but could not be deleted
};

std::u16string MacroKeyPath(uint32_t id);

class CMacroStore {
 public:
  // Messages are shown with `owner` as their owner window.
  CMacroStore(SettingsStore& settings, const MacroUsage& usage, Prompts& prompts,
              OwnerWindow owner = nullptr)
      : settings_(settings), usage_(usage), prompts_(prompts), owner_(owner) {}

  // Every acceptable record in enumeration order; empty when the root is missing.
  std::vector<MacroListEntry> EnumMacros();
  // The first `limit` subkeys of the root in enumeration order, each with its listed macro or
  // nothing when its key cannot be read or fails the listing test (so positions keep their
  // numbers), and whether a further subkey exists. Empty when the root is missing.
  struct MacroPositions {
    std::vector<std::optional<MacroListEntry>> positions;
    bool more = false;
  };
  MacroPositions ListMacroPositions(size_t limit);
  std::optional<MacroRecord> LoadMacro(uint32_t id);
  // False without writing unless size >= 68 and the signature carries the magic.
  bool SaveMacro(const MacroRecord& record);
  // Loads, renames and saves; a macro that is not stored is left alone with no message, a
  // failed save shows the rename error. True when the renamed record was written.
  bool RenameMacro(uint32_t id, std::u16string_view newName);
  // Refuses with str_macro_msg8 in the information dialog while the macro is in use.
  MacroDeleteResult DeleteMacro(uint32_t id);

 private:
  SettingsStore& settings_;
  const MacroUsage& usage_;
  Prompts& prompts_;
  OwnerWindow owner_;
};

}  // namespace t7
