// The in-use test of macro deletion over the profile table: every macro id of every entry
// counts, whatever function its button has now.
#pragma once

#include "config/profile_record.h"
#include "macros/macro_store.h"

namespace t7 {

class ProfileTableMacroUsage final : public MacroUsage {
 public:
  // The table must outlive this object; it is read afresh on every test.
  explicit ProfileTableMacroUsage(const ProfileTable& table) : table_(table) {}
  bool IsMacroInUse(uint32_t id) const override;

 private:
  const ProfileTable& table_;
};

}  // namespace t7
