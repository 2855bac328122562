#include "app/page_context_win.h"

namespace t7 {

std::unique_ptr<ConfiguratorPage> MakeMacroPage(const PageContext&) {
  return std::make_unique<ConfiguratorPage>(157, kMacroPageRect);
}

}  // namespace t7
