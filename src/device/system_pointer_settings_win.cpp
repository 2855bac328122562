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
  return SystemParametersInfoW(SPI_SETMOUSESPEED, 0,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(speed)),
                               kUpdateAndBroadcast) != FALSE;
}

}  // namespace t7
