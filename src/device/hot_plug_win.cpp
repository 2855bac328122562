/*
 * Translates between Windows and the hot-plug rules: ReadDeviceChange decodes a WM_DEVICECHANGE
 * message into a PlugNotice, and CarryOutHotPlugActions performs the returned actions on the main
 * window.
 */
#include "device/device_platform.h"

#include <dbt.h>

#include <cstddef>

namespace t7 {

std::optional<PlugNotice> ReadDeviceChange(WPARAM wParam, LPARAM lParam) {
  // lParam is read as a broadcast header for these two events alone, since other events need not
  // pass one.
  if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE) return std::nullopt;
  auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
  if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return std::nullopt;
  // The name runs to its NUL or to the end of the notice, whichever comes first: a sender's
  // notice need not end in a NUL.
  constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  if (header->dbch_size < kNameOffset) return std::nullopt;
  auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
  // dbch_size counts the bytes of the whole notice, so with the name at offset 28 a size of 40
  // leaves 6 units. The check above keeps this unsigned subtraction from wrapping.
  const size_t nameUnits = (header->dbch_size - kNameOffset) / sizeof(wchar_t);
  PlugNotice notice;
  notice.arrival = wParam == DBT_DEVICEARRIVAL;
  for (size_t i = 0; i < nameUnits && device->dbcc_name[i]; ++i) {
    notice.deviceName.push_back(static_cast<char16_t>(device->dbcc_name[i]));
  }
  return notice;
}

void CarryOutHotPlugActions(HWND mainWindow, const HotPlugActions& actions) {
  if (actions.startReconnectTimer) SetTimer(mainWindow, TIMER_RECONNECT, kReconnectPeriodMs, nullptr);
  if (actions.stopReconnectTimer) KillTimer(mainWindow, TIMER_RECONNECT);
  if (actions.closeOtherWindows) {
    for (std::u16string_view title : kWindowsClosedOnRemoval) {
      std::wstring wide(title.begin(), title.end());
      // Posting returns at once, so a slow window cannot hold up the others.
      if (HWND window = FindWindowW(nullptr, wide.c_str())) PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }
  if (actions.hideMainWindow) ShowWindow(mainWindow, SW_HIDE);
}

}  // namespace t7
