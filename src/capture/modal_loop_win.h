// A modal message loop for the tool's own popups: the owner is disabled while it runs, and
// every message passes a pre-translation hook before it is dispatched.
#pragma once

#include <windows.h>

#include <functional>

namespace t7::capture {

// Returns true from the hook to swallow the message.
using PreTranslate = std::function<bool(MSG&)>;

// Runs until `*done` turns true (set by the popup's own handlers) or WM_QUIT arrives, which is
// posted again for the outer loop.
void RunModalLoop(HWND owner, const bool* done, const PreTranslate& preTranslate);

// The message is for `window` or one of its descendants.
bool IsMessageFor(const MSG& msg, HWND window);

}  // namespace t7::capture
