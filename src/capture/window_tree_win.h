// The window tree of the live desktop.
#pragma once

#include "capture/window_tree.h"

namespace t7::capture {

// Every visible top-level window in z-order with its visible descendants.
WindowList BuildDesktopWindowTree();

}  // namespace t7::capture
