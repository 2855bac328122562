// The pointer settings of Windows through SystemParametersInfoW. Windows build only.
#pragma once

#include "device/pointer_settings.h"

namespace t7 {

class SystemPointerSettings final : public PointerSettings {
 public:
  bool SetMouse(const std::array<int, 3>& thresholdsAndAcceleration) override;
  bool SetMouseSpeed(uint32_t speed) override;
};

}  // namespace t7
