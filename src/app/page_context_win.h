// What the main window lends its pages: the program folder, the active profile with its
// table, the macro store, the keyboard-hook library and the prompts. Everything here outlives
// the pages.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/configurator_page_win.h"
#include "app/startup_win.h"
#include "config/profile_manager.h"
#include "config/prompts.h"
#include "macros/macro_store.h"

namespace t7 {

struct PageContext {
  const std::wstring& programFolder;
  ProfileManager& profiles;
  CMacroStore& macros;
  const HookLibrary& hook;
  Prompts& prompts;
  // The macro page renamed a macro: the slots that use it take its new name.
  std::function<void()> macroRenamed;
};

// The main window's four pages, in tab order; each is built in its own folder.
std::unique_ptr<ConfiguratorPage> MakeMousePage(const PageContext& context);
std::unique_ptr<ConfiguratorPage> MakePerformancePage(const PageContext& context);
std::unique_ptr<ConfiguratorPage> MakeLightingPage(const PageContext& context);
std::unique_ptr<ConfiguratorPage> MakeMacroPage(const PageContext& context);

}  // namespace t7
