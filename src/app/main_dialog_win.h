// CT9MouseDlg, the configurator's main window: borderless and skinned, it hosts the four
// pages, the five profile buttons, the name box, Apply and Reset; it owns the tray icon, the
// device link and the timers, and lives hidden in the notification area between uses.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "actions/auto_switch.h"
#include "actions/computer_shell_win.h"
#include "app/configurator_page_win.h"
#include "app/page_context_win.h"
#include "app/startup_win.h"
#include "app/tray_icon_win.h"
#include "base/pacer.h"
#include "config/profile_manager.h"
#include "config/registry_settings_store.h"
#include "config/win32_profile_files.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/irr_button_win.h"
#include "device/device_platform.h"
#include "device/hot_plug.h"
#include "device/system_pointer_settings.h"
#include "device/usb_driver.h"
#include "macros/macro_store.h"
#include "macros/profile_macro_usage.h"
#include "win/dialog_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

inline constexpr UINT WM_HIDE_CONFIG = 1798;
inline constexpr UINT WM_SHOW_CONFIG = 1799;
inline constexpr UINT TIMER_AUTO_SWITCH = 18;
inline constexpr UINT kAutoSwitchPeriodMs = 1300;
inline constexpr UINT kCommandRestore = 0x6000;
inline constexpr UINT kCommandExit = 0x6001;
// Retries adding the tray icon while the shell refuses it (at logon it may not be ready).
inline constexpr UINT TIMER_TRAY_RETRY = 19;
inline constexpr UINT kTrayRetryPeriodMs = 2000;

class CT9MouseDlg final : public win::Dialog,
                          private ProfileWindow,
                          private ProfileUpload,
                          private Prompts {
 public:
  CT9MouseDlg(std::wstring programFolder, DevicePlatform& platform, HookLibrary& hook);
  ~CT9MouseDlg() override;

  void RefreshMainWindow();
  void ShowPage(int page);
  void RestoreMainWindow();

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool PreTranslateMessage(MSG& message) override;
  void OnOK() override {}
  void OnCancel() override { Shutdown(); }
  void OnLayoutScaleChanged() override;

 private:
  // ProfileWindow
  OwnerWindow Owner() const override { return hwnd_; }
  void MarkActiveProfile(size_t index) override;
  void ShowAutoSwitchToggle(bool on) override;
  void ShowAutoSwitchProgram(std::u16string_view programName, bool visible) override;
  // After a profile switch (an automatic one may come while the macro page records).
  void Refresh() override {
    RefreshMainWindow();
    StopMacroCapture();
  }
  // ProfileUpload: the automatic switch's upload, silent on failure.
  void ApplyProfile(bool withProgressWindow) override;
  // Prompts
  void ShowMessage(OwnerWindow owner, std::u16string_view title, std::u16string_view text) override;
  bool ShowInformation(OwnerWindow owner, std::u16string_view text, bool withCancel) override;

  // Writes the active profile into the mouse; false when it did not get there or was not saved.
  bool UploadActiveProfile(bool withProgress);
  void ApplyByUser();
  void ResetByUser();
  void OnCommandFrom(HWND control);
  void OnAutoSwitchTick();
  void OnAutoSwitchToggle();
  void OnProgramLabel();
  bool PickProgram(std::u16string& fileName);
  void OnTrayCallback(LPARAM event);
  void ShowTrayMenu();
  void OnDeviceChange(WPARAM wParam, LPARAM lParam);
  void OnReconnectTimer();
  void AddTrayIcon();
  void OnTrayRetryTimer();
  void Shutdown();
  void HideMainWindow();
  // Lets go of the decoded pictures of the window and its pages while it stays hidden.
  void ReleasePicturesWhileHidden();
  void StopMacroCapture();
  // The slots assigned a macro take the macro's current name, on the mouse page too.
  void RelabelMacroSlots();
  void CloseSkinnedMenu();
  void Paint();
  // The window's pictures and its pages' take `scale`.
  void ScalePictures(win::DpiScale scale);
  // The window moved to a monitor of another scale: laid out again there, at `suggested`.
  void OnDpiChanged(win::DpiScale scale, const RECT& suggested);
  // The painted texts' and the name box's fonts at the layout scale.
  void MakeScaledLooks();
  // The window's controls and pages, made the first time they are needed: when the pointer
  // comes over the tray icon or the window opens. A start into the tray makes none of them,
  // so it is quick and light; until then the controls' objects keep what the profile sets.
  void BuildContents();
  void CreateControls();
  void CreateBitmapButton(CGDIBitmapBtn& button, const RECT& rect, const std::wstring& text,
                          const std::wstring& tip);
  bool ModalWindowOpen() const;
  void ModifyStyleEx(DWORD remove, DWORD add) const;
  TiedPrograms TiedProgramsOfTable() const;

  std::wstring folder_;
  DevicePlatform& platform_;
  HookLibrary& hook_;

  SleepingPacer pacer_;
  SystemPointerSettings pointer_;
  RegistrySettingsStore store_;
  Win32ProfileFiles files_;
  ProfileManager profiles_;
  ProfileTableMacroUsage macroUsage_;
  CMacroStore macros_;
  CUSBDriver driver_;
  HotPlugRules hotPlug_;
  WindowsShell shell_;
  AutoSwitcher autoSwitch_;
  TrayIcon tray_;

  bool initialised_ = false;
  bool built_ = false;  // the controls and pages exist
  int shownPage_ = 1;   // the page shown, 1..4, also before the pages exist
  int promptsShown_ = 0;  // message boxes and information dialogs shown so far
  int promptsOpen_ = 0;   // of them, the ones up now
  bool trayEverAdded_ = false;
  size_t shownProfile_ = 0;
  WINDOWPLACEMENT savedPlacement_{};
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HMODULE corvel_ = nullptr;
  DestroyCorvelFn destroyCorvel_ = nullptr;

  win::SkinPicture normalPicture_;
  win::SkinPicture hoverPicture_;
  win::SkinPicture pressedPicture_;
  win::Font textFont_;
  win::Font nameBoxFont_;
  win::Brush nameBoxBrush_;

  CGDIBitmapBtn minimiseButton_;
  CGDIBitmapBtn closeButton_;
  std::array<CGDIBitmapBtn, 4> pageTabs_;
  std::array<CIrrButton, 5> profileButtons_;
  CGDIBitmapBtn autoSwitchToggle_;
  CGDIBitmapBtn programLabel_;
  CGDIBitmapBtn resetButton_;
  CGDIBitmapBtn applyButton_;
  win::Window nameBox_;
  std::array<std::unique_ptr<ConfiguratorPage>, 4> pages_;
};

}  // namespace t7
