/*
 * Searches the macro ids of the table's entries and stops at the first that equals the given id.
 */
#include "macros/profile_macro_usage.h"

#include <algorithm>

namespace t7 {

bool ProfileTableMacroUsage::IsMacroInUse(uint32_t id) const {
  return std::any_of(table_.entries.begin(), table_.entries.end(), [id](const ProfileEntry& entry) {
    return std::find(entry.macroIds.begin(), entry.macroIds.end(), id) != entry.macroIds.end();
  });
}

}  // namespace t7
