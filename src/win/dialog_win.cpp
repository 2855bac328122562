/*
 * Creates dialogs, routes their messages to the object and runs the modal loop. The object's
 * address travels as the creation parameter to StaticDialogProc, which attaches the window at
 * WM_INITDIALOG and passes messages on to OnMessage. OK, Cancel and closing end up in EndDialog by
 * default, which stores the result and sets ended_. DoModal waits for that flag, then enables the
 * owner, destroys the window and returns the result.
 */
#include "win/dialog_win.h"

namespace t7::win {

namespace {

// Messages whose result a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_INITDIALOG || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
}

}  // namespace

std::vector<WORD> EmptyDialogTemplate(SIZE size) {
  // DLGTEMPLATE, then empty menu, class and title arrays. Sizes are in dialog units; the
  // dialogs resize themselves to their pictures, so the units only need to be close.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = WS_POPUP | WS_CLIPCHILDREN;
  header->cdit = 0;
  LONG base = GetDialogBaseUnits();
  // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height:
  // with a base width of 8, 400 pixels become 200 units.
  header->cx = static_cast<short>(MulDiv(size.cx, 4, LOWORD(base)));
  header->cy = static_cast<short>(MulDiv(size.cy, 8, HIWORD(base)));
  return words;
}

Dialog::Dialog(int templateId, SIZE size) : templateId_(templateId), size_(size) {}

bool Dialog::CreateFromTemplate(HWND owner) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  // A dialog lays out at the scale of the window it belongs to.
  layoutScale_ = LayoutScaleOf(owner);
  LPARAM self = reinterpret_cast<LPARAM>(this);
  HWND hwnd = nullptr;
  if (templateId_ != 0 && FindResourceW(module, MAKEINTRESOURCEW(templateId_), RT_DIALOG)) {
    hwnd = CreateDialogParamW(module, MAKEINTRESOURCEW(templateId_), owner, &StaticDialogProc, self);
  } else {
    std::vector<WORD> words = EmptyDialogTemplate(size_);
    hwnd = CreateDialogIndirectParamW(module, reinterpret_cast<DLGTEMPLATE*>(words.data()), owner,
                                      &StaticDialogProc, self);
  }
  return hwnd != nullptr;
}

INT_PTR Dialog::DoModal(HWND owner) {
  if (hwnd_ != nullptr) return -1;
  // The owner may be a child control, but it is the top-level window that has to be disabled.
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // A window that was already disabled, say by an outer modal dialog, must stay so when this one
  // ends.
  bool reenable = top != nullptr && IsWindowEnabled(top);
  modal_ = true;
  // Reset before creation, because OnInitDialog may already call EndDialog; the dialog is then not
  // shown.
  ended_ = false;
  result_ = -1;
  if (!CreateFromTemplate(top)) {
    modal_ = false;
    return -1;
  }
  if (reenable) EnableWindow(top, FALSE);
  if (showOnStart_ && !ended_ && hwnd_ != nullptr) ShowWindow(hwnd_, SW_SHOW);
  // The second condition covers a window that goes away without EndDialog; the result is then
  // still -1.
  PumpMessagesUntil([this] { return ended_ || hwnd_ == nullptr; });
  // The owner is enabled again before the dialog goes, so that activation returns to it.
  if (reenable) EnableWindow(top, TRUE);
  if (hwnd_ != nullptr) {
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::DestroyWindow(hwnd_);
  }
  // The owner may have been destroyed while the loop ran.
  if (top != nullptr && IsWindow(top)) SetActiveWindow(top);
  modal_ = false;
  return result_;
}

bool Dialog::CreateModeless(HWND owner) {
  if (hwnd_ != nullptr) return false;
  modal_ = false;
  return CreateFromTemplate(owner);
}

// A modal window is not destroyed here but left to DoModal, which must enable the owner first.
void Dialog::EndDialog(INT_PTR result) {
  result_ = result;
  ended_ = true;
  if (!modal_ && hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  // Wake the modal loop, which waits in GetMessage.
  if (modal_ && hwnd_ != nullptr) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

bool Dialog::PreTranslateMessage(MSG& message) {
  bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
               (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
  // IsDialogMessageW dispatches what it accepts, so after true the caller must not dispatch the
  // message again.
  return input && hwnd_ != nullptr && IsDialogMessageW(hwnd_, &message);
}

void Dialog::FollowDpiChange(WPARAM wParam, LPARAM lParam) {
  const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
  ChangeLayoutScale(DpiScale::FromDpiChanged(wParam));
  // Only the suggested position is used; the size is left as the change of scale made it.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_INITDIALOG:
      result = OnInitDialog() ? TRUE : FALSE;
      return true;
    case WM_COMMAND:
      // The dialog manager sends Enter and Esc as these same commands, so keys and buttons take
      // one path.
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        OnOK();
        return true;
      }
      if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        return true;
      }
      return false;
    case WM_CLOSE:
      OnCancel();
      return true;
    default:
      return false;
  }
}

INT_PTR CALLBACK Dialog::StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    self->Attach(hwnd);
  } else {
    self = static_cast<Dialog*>(FromHandle(hwnd));
  }
  // Messages that arrive before WM_INITDIALOG have no object yet and get the default handling.
  if (self == nullptr) return FALSE;
  LRESULT result = 0;
  // The child control comes first; what it handles does not reach OnMessage.
  bool handled = ReflectToChild(message, wParam, lParam, result) ||
                 self->OnMessage(message, wParam, lParam, result);
  // The last message of a window. Detaching waits until the handlers have run, and `self` is not
  // used afterwards.
  if (message == WM_NCDESTROY) {
    self->Detach();
  }
  if (!handled) return FALSE;
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  // The return value of a dialog procedure only says whether the message was handled; the real
  // result goes through this slot.
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace t7::win
