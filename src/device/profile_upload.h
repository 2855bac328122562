// ApplyProfile for the program's active profile: the values come from the active
// ProfileRecord, the button map from the seven slots (with their macros written through the
// macro slot writer), and the saves go to the profile manager.
#pragma once

#include "buttons/macro_slot_writer.h"
#include "config/profile_manager.h"
#include "device/apply_profile.h"

namespace t7 {

ProfileUploadValues UploadValuesOf(const ProfileRecord& profile);

class ActiveProfileUploadSteps final : public ProfileUploadSteps {
 public:
  ActiveProfileUploadSteps(ProfileManager& profiles, MacroSlotWriter& macros, Pacer& pacer,
                           OwnerWindow owner)
      : profiles_(profiles), macros_(macros), pacer_(pacer), owner_(owner) {}

  // BuildButtonMap slot by slot, so that the progress can move before each slot.
  ButtonMap BuildButtonMap(const std::function<void(int slot)>& beforeSlot) override;
  bool SaveProfileTable() override { return profiles_.SaveProfileTable(); }
  bool SaveActiveProfile() override {
    return profiles_.SaveActiveProfile(owner_) != SaveOutcome::NotSaved;
  }

 private:
  ProfileManager& profiles_;
  MacroSlotWriter& macros_;
  Pacer& pacer_;
  OwnerWindow owner_;
};

// What the Apply button, the reset command and the automatic switch call.
ApplyResult ApplyActiveProfile(const ApplyProfileLink& link, ProfileManager& profiles,
                               MacroSlotWriter& macros, OwnerWindow owner,
                               ApplyProgress* progress);

}  // namespace t7
