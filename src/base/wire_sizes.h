// Sizes of the blocks the mouse takes, shared by the code that builds them and the code
// that sends them.
#pragma once

#include <cstddef>

namespace t7 {

inline constexpr size_t kButtonMapSize = 64;    // 16 button words
inline constexpr size_t kMacroImageSize = 512;  // one macro slot of the mouse

}  // namespace t7
