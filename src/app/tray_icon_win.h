// The configurator's icon in the notification area, with its start-up balloon.
#pragma once

#include <windows.h>

#include <string>

namespace t7 {

class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { Remove(); }

  // Adds the icon (id 0) that reports to `owner` with `callbackMessage`, with the tooltip and
  // an information balloon titled "Running". Texts too long for the system's fields are cut.
  // False when the shell refused it (at logon it may not be ready yet): see AddAgain.
  bool Add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip,
           const std::wstring& balloonText);
  // Adds the icon of the last Add again: after a refused Add (with the balloon, which the
  // user has not seen yet), or when the shell restarted and lost it (TaskbarCreated; no
  // balloon). False when refused again.
  bool AddAgain(bool withBalloon);
  void Remove();
  bool Added() const { return added_; }

  // The message the shell broadcasts when its taskbar was (re)created.
  static UINT TaskbarCreatedMessage();

 private:
  NOTIFYICONDATAW data_{};
  bool added_ = false;
};

}  // namespace t7
