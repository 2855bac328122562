// The rule of a numeric picture edit box: a typed number outside the limits is replaced.
#pragma once

#include <optional>
#include <string_view>

namespace t7::controls {

// The text read as a decimal number the way the edit box reads it: leading digits after an
// optional sign, nothing readable being 0, saturating instead of overflowing.
long long ReadDecimal(std::u16string_view text);

// The number that replaces the text, or nothing when the text's number is within the limits.
std::optional<int> NumericReplacement(std::u16string_view text, int lowest, int highest);

}  // namespace t7::controls
