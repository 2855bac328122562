// The configurator's icon in the notification area, with its start-up balloon.
#pragma once

#include <windows.h>

#include <string>

#include "win/dpi_win.h"

namespace t7 {

class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon();

  // Adds the icon (id 0) that reports to `owner` with `callbackMessage`, with the tooltip and
  // an information balloon titled "Running". Texts too long for the system's fields are cut.
  // False when the shell refused it (at logon it may not be ready yet): see AddAgain.
  bool Add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip,
           const std::wstring& balloonText);
  // The same with the icon resource `iconResource` in the size the shell shows at `scale`
  // (see LoadSmallIcon); the tray icon keeps it until it is removed or changed.
  bool Add(HWND owner, UINT callbackMessage, int iconResource, win::DpiScale scale,
           const std::wstring& tip, const std::wstring& balloonText);
  // Shows the icon of the last resource Add in the size of a new scale (the taskbar's display
  // changed its DPI). False when nothing was added from a resource or the shell refused it.
  bool ChangeScale(win::DpiScale scale);
  // Adds the icon of the last Add again: after a refused Add (with the balloon, which the
  // user has not seen yet), or when the shell restarted and lost it (TaskbarCreated; no
  // balloon). False when refused again.
  bool AddAgain(bool withBalloon);
  void Remove();
  bool Added() const { return added_; }

  // The message the shell broadcasts when its taskbar was (re)created.
  static UINT TaskbarCreatedMessage();

  // The side of the small icons the shell shows at `scale`: SM_CXSMICON for that DPI where the
  // system answers per DPI (Windows 10 1607 on), else the system's own.
  static int SmallIconSize(win::DpiScale scale);
  // The icon resource of `module` (the program when null) at SmallIconSize(scale), scaled down
  // from a larger image of it where the resource has none of that size; the caller destroys it.
  static HICON LoadSmallIcon(int resource, win::DpiScale scale, HINSTANCE module = nullptr);

 private:
  void SetOwnIcon(HICON icon);

  NOTIFYICONDATAW data_{};
  bool added_ = false;
  int iconResource_ = 0;
  HICON ownIcon_ = nullptr;  // loaded here from iconResource_
};

}  // namespace t7
