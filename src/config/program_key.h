// The program's key in the machine-wide settings store and the values this folder keeps there.
#pragma once

#include <string_view>

namespace t7 {

inline constexpr std::u16string_view kProgramKey = u"Software\\ZELVO\\T7Mouse";
inline constexpr std::u16string_view kFirstRunValue = u"FirstRun";
inline constexpr std::u16string_view kConfigInfoValue = u"ConfigInfo";          // the profile table
inline constexpr std::u16string_view kDefaultSettingValue = u"DefaultSetting";  // copy of profile 1

}  // namespace t7
