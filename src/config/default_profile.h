// The profile that a new file or a reset gets.
#pragma once

#include <array>
#include <string_view>

#include "config/profile_record.h"

namespace t7 {

// Left, right and middle click, the two side-button actions, wheel up, wheel down.
inline constexpr std::array<uint32_t, kSlotCount> kDefaultFunctionCodes = {1, 2, 4, 8, 16, 11, 22};

// The magic, the default functions with their language labels, the default DPI, rate,
// lighting and pointer settings, and the given profile name.
ProfileRecord DefaultProfileRecord(std::u16string_view profileName);

}  // namespace t7
