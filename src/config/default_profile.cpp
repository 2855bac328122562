/*
 * Fills a complete profile record with the built-in settings and the given name.
 */
#include "config/default_profile.h"

#include "buttons/function_catalogue.h"

namespace t7 {

ProfileRecord DefaultProfileRecord(std::u16string_view profileName) {
  ProfileRecord r;
  r.magic = kProfileMagic;
  for (size_t i = 0; i < kSlotCount; ++i) {
    r.buttons[i].functionCode = kDefaultFunctionCodes[i];
    // The label is looked up from the same code as the function, so the two must be changed
    // together to stay matched.
    r.buttons[i].label = GetFunctionLabel(kDefaultFunctionCodes[i]);
  }
  r.dpiLevels = {500, 1000, 2000};
  r.reportRate = 1;
  r.profileName = profileName;
  r.customColour = 255;  // red
  r.presetColour = 255;
  r.customColourInUse = 1;
  r.presetIndex = 0;
  r.lightingMode = 4;
  r.enhancePointerPrecision = 0;
  r.pointerSpeed = 10;
  r.lightingBrightness = 5;
  r.lightingSpeed = 3;
  return r;
}

}  // namespace t7
