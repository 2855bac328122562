#include "app/page_context_win.h"

namespace t7 {

std::unique_ptr<ConfiguratorPage> MakeLightingPage(const PageContext&) {
  return std::make_unique<ConfiguratorPage>(140, kSettingsPageRect);
}

}  // namespace t7
