/*
 * Holds the product version as a compile-time string constant.
 */
#pragma once

namespace t7 {
inline constexpr char kProductVersion[] = "1.0.0";
}
