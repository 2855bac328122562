// The device-change and reconnect-timer rules of the main window, without the window: the
// window feeds in what happened and carries out the actions that come back.
//
//   WM_DEVICECHANGE, device-interface arrival  -> OnDeviceArrival(name)
//   WM_DEVICECHANGE, device-interface removal complete -> OnDeviceRemoval(name)
//   WM_TIMER with TIMER_RECONNECT              -> OnReconnectTick()
//   the main window's initialisation           -> OnStartup()
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "device/driver_channel.h"

namespace t7 {

constexpr uint32_t TIMER_RECONNECT = 200;
constexpr uint32_t kReconnectPeriodMs = 2000;

// Titles of the program's other top-level windows that a removal asks to close.
inline constexpr std::array<std::u16string_view, 4> kWindowsClosedOnRemoval = {
    u"ZelvoT7ComboDlg", u"Zelvo T7 Macro", u"ZelvoT7InfoDlg", u"ZelvoT7ProcessDlg"};

struct HotPlugActions {
  bool startReconnectTimer = false;  // SetTimer(TIMER_RECONNECT, 2000)
  bool stopReconnectTimer = false;   // KillTimer(TIMER_RECONNECT)
  bool closeOtherWindows = false;    // post WM_CLOSE to each of kWindowsClosedOnRemoval found
  bool hideMainWindow = false;
  bool operator==(const HotPlugActions&) const = default;
};

class HotPlugRules {
 public:
  explicit HotPlugRules(ReconnectableChannel& channel) : channel_(channel) {}

  // The first open, with the mouse present: the channel is opened and the mode request sent.
  // When the driver is not there yet (it may come up after the configurator, as at logon),
  // the reconnect timer runs as after an arrival.
  HotPlugActions OnStartup();
  // Notices about other devices do nothing.
  HotPlugActions OnDeviceArrival(std::u16string_view deviceName);
  HotPlugActions OnDeviceRemoval(std::u16string_view deviceName);
  HotPlugActions OnReconnectTick();

  bool Reconnecting() const { return reconnecting_; }

 private:
  ReconnectableChannel& channel_;
  bool reconnecting_ = false;
};

}  // namespace t7
