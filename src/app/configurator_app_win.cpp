// CT9MouseApp: the configurator's start-up. It loads the texts, refuses to run without the
// mouse, keeps a single copy, binds the keyboard-hook library and runs the main window as a
// modal dialog for the life of the process.
#include <windows.h>

#include "app/app_state.h"
#include "app/main_dialog_win.h"
#include "app/startup_win.h"
#include "controls/info_dlg_win.h"
#include "device/device_platform.h"
#include "device/presence.h"
#include "text/language.h"
#include "win/application_win.h"
#include "win/text_win.h"

namespace t7 {

namespace {

void ShowMouseMissing() {
  CInfoDlg dialog;
  dialog.messageText = win::Wide(LanguageText(u"str_msg6"));
  infoDialogOpen = true;
  dialog.DoModal(nullptr);
  infoDialogOpen = false;
}

}  // namespace

class CT9MouseApp {
 public:
  explicit CT9MouseApp(HINSTANCE instance) : framework_(instance) {}

  // Runs the whole program; the result is the process exit code.
  int InitInstance() {
    std::wstring folder;
    if (!ReadModuleDirectory(folder)) return 0;
    LoadLanguage(std::u16string(folder.begin(), folder.end()) + u"language.xml");
    std::unique_ptr<DevicePlatform> platform = MakeDevicePlatform();
    if (!IsMousePresent(platform->Devices())) {
      ShowMouseMissing();
      return 0;
    }
    if (!ClaimSingleInstance()) return 0;
    LoadHookLibrary(folder, hook_);
    CT9MouseDlg mainWindow(folder, *platform, hook_);
    mainWindow.DoModal(nullptr);
    return 0;
  }

 private:
  win::Application framework_;
  HookLibrary hook_;
};

}  // namespace t7

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  t7::win::EndProcessOnHeapCorruption();
  t7::CT9MouseApp app(instance);
  return app.InitInstance();
}
