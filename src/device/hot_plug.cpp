/*
 * Turns startup, plug, unplug and timer notices into actions for the window to carry out;
 * reconnecting_ is the one state kept between calls. A failed open asks for the reconnect timer,
 * and ticks retry from then on.
 */
#include "device/hot_plug.h"

#include "device/presence.h"

namespace t7 {

HotPlugActions HotPlugRules::OnStartup() {
  HotPlugActions actions;
  if (channel_.OpenChannel()) {
    channel_.SendModeRequest();
  } else {
    actions.startReconnectTimer = true;
    reconnecting_ = true;
  }
  return actions;
}

HotPlugActions HotPlugRules::OnDeviceArrival(std::u16string_view deviceName) {
  HotPlugActions actions;
  if (!ContainsIgnoringCase(deviceName, MOUSE_HARDWARE_ID)) return actions;
  if (!channel_.OpenChannel()) {
    actions.startReconnectTimer = true;
    reconnecting_ = true;
  }
  return actions;
}

HotPlugActions HotPlugRules::OnDeviceRemoval(std::u16string_view deviceName) {
  HotPlugActions actions;
  if (!ContainsIgnoringCase(deviceName, MOUSE_HARDWARE_ID)) return actions;
  actions.closeOtherWindows = true;
  actions.hideMainWindow = true;
  return actions;
}

HotPlugActions HotPlugRules::OnReconnectTick() {
  HotPlugActions actions;
  if (!channel_.OpenChannel()) return actions;
  // The timer stops once the mode request has gone through as well; an open alone leaves it
  // running, so the next tick tries both again.
  if (channel_.SendModeRequest()) {
    actions.stopReconnectTimer = true;
    reconnecting_ = false;
  }
  return actions;
}

}  // namespace t7
