#include "app/page_context_win.h"

namespace t7 {

std::unique_ptr<ConfiguratorPage> MakePerformancePage(const PageContext&) {
  return std::make_unique<ConfiguratorPage>(136, kSettingsPageRect);
}

}  // namespace t7
