// Whether the mouse is plugged in: its hardware id among the present USB devices.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace t7 {

inline constexpr std::u16string_view MOUSE_HARDWARE_ID = u"VID_5A1C&PID_6B2D";

// The seam to the system's device list: SetupAPI in the Windows build.
class DeviceList {
 public:
  virtual ~DeviceList() = default;
  // The first string of the hardware-id property of each present USB device.
  virtual std::vector<std::u16string> FirstHardwareIds() = 0;
};

// Substring search that ignores the case of ASCII letters, as hardware ids are written.
bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part);

bool IsMousePresent(DeviceList& devices, std::u16string_view hardwareId = MOUSE_HARDWARE_ID);

}  // namespace t7
