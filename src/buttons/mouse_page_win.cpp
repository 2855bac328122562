#include "app/page_context_win.h"

namespace t7 {

std::unique_ptr<ConfiguratorPage> MakeMousePage(const PageContext&) {
  return std::make_unique<ConfiguratorPage>(132, kSettingsPageRect);
}

}  // namespace t7
