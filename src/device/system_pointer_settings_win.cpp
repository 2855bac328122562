#include "device/system_pointer_settings.h"

#include <windows.h>

namespace t7 {

namespace {
constexpr UINT kUpdateAndBroadcast = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;
}

bool SystemPointerSettings::SetMouse(const std::array<int, 3>& values) {
  int parameters[3] = {values[0], values[1], values[2]};
  return SystemParametersInfoW(SPI_SETMOUSE, 0, parameters, kUpdateAndBroadcast) != FALSE;
}

bool SystemPointerSettings::SetMouseSpeed(uint32_t speed) {
  // The speed travels in the pointer argument; Wine reads it from the number argument, so
  // it goes in both (Windows ignores the number for this setting).
  return SystemParametersInfoW(SPI_SETMOUSESPEED, speed,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(speed)),
                               kUpdateAndBroadcast) != FALSE;
}

}  // namespace t7
