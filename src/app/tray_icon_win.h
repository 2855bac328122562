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
  bool Add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip,
           const std::wstring& balloonText);
  void Remove();
  bool Added() const { return added_; }

 private:
  NOTIFYICONDATAW data_{};
  bool added_ = false;
};

}  // namespace t7
