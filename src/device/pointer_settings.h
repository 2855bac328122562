// The two pointer settings of the operating system that a profile carries.
#pragma once

#include <array>
#include <cstdint>

namespace t7 {

// SystemParametersInfoW in the Windows build.
class PointerSettings {
 public:
  virtual ~PointerSettings() = default;
  // SPI_SETMOUSE: the two thresholds and the acceleration.
  virtual bool SetMouse(const std::array<int, 3>& thresholdsAndAcceleration) = 0;
  // SPI_SETMOUSESPEED: 1..20.
  virtual bool SetMouseSpeed(uint32_t speed) = 0;
};

inline std::array<int, 3> MouseParametersFor(bool enhancePointerPrecision) {
  return enhancePointerPrecision ? std::array<int, 3>{6, 10, 1} : std::array<int, 3>{0, 0, 0};
}

}  // namespace t7
