/*
 * Supplies ApplyProfile with the active profile's data. UploadValuesOf copies the plain settings
 * out of the record up front, while ActiveProfileUploadSteps builds the button map and does the
 * saves when ApplyProfile calls for them.
 */
#include "device/profile_upload.h"

namespace t7 {

namespace {
constexpr uint32_t kSlotWaitMs = 3;  // after each produced word
}  // namespace

ProfileUploadValues UploadValuesOf(const ProfileRecord& p) {
  ProfileUploadValues v;
  v.customColour = p.customColour;
  v.presetColour = p.presetColour;
  v.customColourInUse = p.customColourInUse != 0;
  v.lightingMode = p.lightingMode;
  v.lightingBrightness = p.lightingBrightness;
  v.lightingSpeed = p.lightingSpeed;
  v.dpiLevels = p.dpiLevels;
  v.rateCode = p.reportRate;
  v.enhancePointerPrecision = p.enhancePointerPrecision != 0;
  v.pointerSpeed = p.pointerSpeed;
  return v;
}

ButtonMap ActiveProfileUploadSteps::BuildButtonMap(const std::function<void(int)>& beforeSlot) {
  // The same walk as t7::BuildButtonMap, with the progress step before each slot.
  const ProfileRecord& profile = profiles_.Active();
  const ProfileEntry& entry = profiles_.ActiveEntry();
  ButtonMap map{};
  // Advances only when a slot's word used a number, so macros are numbered without gaps: if slots
  // 0 and 3 hold the macros, they get 1 and 2.
  uint8_t macroNumber = 1;
  for (size_t i = 0; i < kSlotCount; ++i) {
    beforeSlot(static_cast<int>(i));
    ButtonWordResult r =
        BuildButtonWord(profile.buttons[i], entry.macroIds[i], macroNumber, macros_, pacer_);
    // A slot that gives no word keeps its initial map entry and skips the wait.
    if (!r.produced) continue;
    if (r.usedMacroNumber) ++macroNumber;
    // The table counts 32-bit entries, so entry 3 is written at offset 12.
    WriteU32(map, 4 * kSlotMapEntry[i], r.word);
    pacer_.Wait(kSlotWaitMs);
  }
  WriteU32(map, 4 * kFixedMapEntry, kFixedMapWord);
  return map;
}

ApplyResult ApplyActiveProfile(const ApplyProfileLink& link, ProfileManager& profiles,
                               MacroSlotWriter& macros, OwnerWindow owner,
                               ApplyProgress* progress) {
  ActiveProfileUploadSteps steps(profiles, macros, link.pacer, owner);
  return ApplyProfile(link, UploadValuesOf(profiles.Active()), steps, progress);
}

}  // namespace t7
