// Skinned popup-menu library: a two-level popup menu drawn with the skin's item pictures.
//
// CreateCorvel shows the top-level items at the pointer; resting the pointer on an item that
// has children opens them in a submenu beside it. A choice is posted to the owner window as
// WM_MENU_CHOICE (item id, id of its top-level item) and closes the menu.
//
// The menu never takes activation, so the owner's top-level window stays active and its
// losing activation or hiding can close the menu. Everything the menu needs from the
// owner's thread comes through three hooks on that thread while the menu is open: a
// keyboard hook takes the six menu keys before the owner's controls see them, a mouse hook
// sees a button pressed on any other window of the thread, and a window-procedure hook sees
// the owner and its top-level window being deactivated, hidden, minimised or destroyed.
// The hooks only post a request to the menu window; the work happens in its own procedure.
//
// Windows: class "CorvelMenu", the top-level popup titled "Corvel menu" and the submenu
// "Corvel submenu". Each has a one-pixel frame in the accent colour, then its rows of one
// item height each, in the order of the item array.
//
// The menu is drawn at the layout scale of the owner's top-level window (the DPI of the
// owner's monitor when the owner is not one of the framework's windows): the item height, the
// frame, the insets and the font are given here and by the caller in 96-DPI pixels and mapped
// by that scale, and the item pictures come from the skin files at the scale.
#include <memory>
#include <string>
#include <vector>

#include "libs/library_api.h"
#include "win/gdi_win.h"
#include "win/gdiplus_win.h"
#include "win/skin_file_win.h"
#include "win/window_win.h"

namespace {

namespace win = t7::win;

constexpr wchar_t kClassName[] = L"CorvelMenu";
constexpr wchar_t kMenuTitle[] = L"Corvel menu";
constexpr wchar_t kSubmenuTitle[] = L"Corvel submenu";
constexpr uint32_t kTopLevel = 255;
constexpr UINT WM_CORVEL_CLOSE = WM_APP + 0x31;
constexpr UINT WM_CORVEL_KEY = WM_APP + 0x32;

// In 96-DPI pixels.
constexpr int kFrame = 1;           // frame around each popup, in the accent colour
constexpr int kDefaultWidth = 180;  // item width when no picture gives one
constexpr int kTextLeft = 14;       // text inset from the item's left edge
constexpr int kTextRight = 28;      // room on the right for the submenu arrow
constexpr int kLeftCap = 8;         // picture columns kept unstretched at each end, so the
constexpr int kRightCap = 24;       // edge highlight and the submenu arrow keep their shape
constexpr int kDefaultItemHeight = 26;
constexpr COLORREF kFlatSurface = RGB(16, 18, 21);
constexpr COLORREF kFlatSeparator = RGB(8, 9, 11);

enum Look { kNormal, kHover, kPressed, kDisabled, kLookCount };

HINSTANCE module = nullptr;
ULONG_PTR gdiplusToken = 0;

struct Entry {
  uint32_t id = 0;
  std::wstring text;
};

struct TopEntry : Entry {
  std::vector<Entry> children;
};

// One popup: its window, the row the keys or the pointer selected, the row held down.
struct Level {
  HWND window = nullptr;
  int width = 0;  // item width
  int selected = -1;
  bool selectedByPointer = false;
  int pressed = -1;
  bool tracking = false;  // WM_MOUSELEAVE requested
};

struct Hit {
  int level = -1;  // 0 the top-level popup, 1 the submenu, -1 neither
  int row = -1;    // -1 on the frame
};

std::wstring CopyText(const wchar_t (&text)[40]) {
  size_t length = 0;
  while (length < 39 && text[length] != 0) ++length;
  return std::wstring(text, length);
}

COLORREF Mix(COLORREF a, COLORREF b, int percentOfA) {
  auto channel = [&](int x, int y) { return (x * percentOfA + y * (100 - percentOfA)) / 100; };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  win::Brush brush(CreateSolidBrush(colour));
  FillRect(dc, &r, brush.Get());
}

// The picture stretched to the item: the middle columns stretch, the ends keep their width.
void DrawStretched(Gdiplus::Graphics& g, Gdiplus::Bitmap* picture, const RECT& r,
                   win::DpiScale scale) {
  const int leftCap = scale.Px(kLeftCap), rightCap = scale.Px(kRightCap);
  int pw = static_cast<int>(picture->GetWidth()), ph = static_cast<int>(picture->GetHeight());
  int w = r.right - r.left, h = r.bottom - r.top;
  Gdiplus::ImageAttributes attributes;
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);  // no blur from beyond the edges
  auto part = [&](int dx, int dw, int sx, int sw) {
    g.DrawImage(picture, Gdiplus::Rect(r.left + dx, r.top, dw, h), sx, 0, sw, ph,
                Gdiplus::UnitPixel, &attributes);
  };
  if (w > pw && pw > leftCap + rightCap) {
    part(0, leftCap, 0, leftCap);
    part(leftCap, w - leftCap - rightCap, leftCap, pw - leftCap - rightCap);
    part(w - rightCap, rightCap, pw - rightCap, rightCap);
  } else {
    part(0, w, 0, pw);
  }
}

// The plain item drawn when its picture is missing: a dark bar, lit with the accent.
void DrawFlat(HDC dc, const RECT& r, Look look, COLORREF accent, win::DpiScale scale) {
  COLORREF surface = look == kPressed ? accent
                     : look == kHover ? Mix(accent, kFlatSurface, 30)
                                      : kFlatSurface;
  Fill(dc, r, surface);
  Fill(dc, RECT{r.left, r.bottom - scale.Px(1), r.right, r.bottom}, kFlatSeparator);
  if (look == kHover || look == kPressed) {
    Fill(dc, RECT{r.left, r.top + scale.Px(3), r.left + scale.Px(2), r.bottom - scale.Px(3)},
         look == kPressed ? RGB(255, 255, 255) : accent);
  }
}

void DrawArrow(HDC dc, const RECT& r, COLORREF colour, win::DpiScale scale) {
  int cy = (r.top + r.bottom) / 2, x = r.right - scale.Px(14);
  POINT points[] = {{x, cy - scale.Px(4)}, {x + scale.Px(5), cy}, {x, cy + scale.Px(4)}};
  win::Brush brush(CreateSolidBrush(colour));
  win::Pen pen(CreatePen(PS_SOLID, 1, colour));
  win::Selection b(dc, brush.Get()), p(dc, pen.Get());
  Polygon(dc, points, 3);
}

RECT WorkAreaAt(POINT p) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// The scale of the window a menu opens for: its top-level window's layout scale, or the DPI of
// its monitor when that is not one of the framework's windows.
win::DpiScale ScaleOfOwner(HWND owner) {
  if (win::Window::FromHandle(GetAncestor(owner, GA_ROOT)) != nullptr) {
    return win::Window::LayoutScaleOf(owner);
  }
  return win::DpiScale::ForWindow(owner);
}

// Keeps [start, start + size) inside [low, high); a span larger than the room starts at low.
int KeepInside(int start, int size, int low, int high) {
  if (start + size > high) start = high - size;
  return start < low ? low : start;
}

class Menu {
 public:
  Menu(HWND owner, int itemHeight, COLORREF text, COLORREF hoverText, COLORREF accent)
      : owner_(owner),
        root_(GetAncestor(owner, GA_ROOT)),
        scale_(ScaleOfOwner(owner)),
        itemHeight_(itemHeight > 0 ? scale_.Px(itemHeight) : 0),
        frame_(scale_.Px(kFrame)),
        textColour_(text),
        hoverTextColour_(hoverText),
        accent_(accent),
        font_(scale_.MakeFont(14, FW_NORMAL, L"MS Shell Dlg")) {}
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

  void LoadPictures(const wchar_t* const (&paths)[2 * kLookCount]);
  void CopyItems(const CorvelMenuItem* items, int count);
  bool Show();

  HWND Owner() const { return owner_; }
  HWND TopWindow() const { return levels_[0].window; }
  bool Owns(HWND window) const {
    return window != nullptr && (window == levels_[0].window || window == levels_[1].window);
  }
  bool Watches(HWND window) const { return window == owner_ || window == root_; }
  // The window went away without us (its owner was destroyed): forget it.
  void Forget(HWND window);

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  int LevelOf(HWND window) const { return window == levels_[1].window ? 1 : 0; }
  int RowCount(int level) const;
  const Entry& EntryAt(int level, int row) const;
  bool HasChildren(int row) const { return !tops_[row].children.empty(); }
  bool SubOpen() const { return openTop_ >= 0; }
  int MeasureWidth(HDC dc, const std::vector<const std::wstring*>& texts, int minimum) const;
  SIZE WindowSize(int level) const;

  Hit HitTest(POINT screen) const;
  void PointerAt(POINT screen, bool buttonHeld);
  void ButtonDown(POINT screen);
  void ButtonUp(POINT screen);
  void Key(WPARAM key);
  void OpenSub(int row, bool selectFirst);
  void CloseSub();
  void Activate(int level, int row);  // Enter or a click on a row
  void Repaint();
  void Paint(HWND window, HDC target);
  Look LookOf(int level, int row) const;

  HWND owner_;
  HWND root_;
  win::DpiScale scale_;
  int itemHeight_;  // at the scale, as every measure below
  int frame_;
  COLORREF textColour_, hoverTextColour_, accent_;
  win::Font font_;
  win::Picture plain_[kLookCount];
  win::Picture withSub_[kLookCount];
  std::vector<TopEntry> tops_;
  Level levels_[2];
  int openTop_ = -1;  // the top-level row whose submenu is shown
  POINT lastPointer_{};
  bool destroying_ = false;
};

std::unique_ptr<Menu> openMenu;
HHOOK keyboardHook = nullptr;
HHOOK mouseHook = nullptr;
HHOOK windowHook = nullptr;

void Unhook(HHOOK& hook) {
  if (hook) UnhookWindowsHookEx(hook);
  hook = nullptr;
}

// Closes the open menu. The menu is taken out of `openMenu` first, so that whatever runs
// while its windows go away finds no menu.
void CloseMenu() {
  std::unique_ptr<Menu> menu = std::move(openMenu);
  Unhook(keyboardHook);
  Unhook(mouseHook);
  Unhook(windowHook);
  menu.reset();
}

// Closes the menu and tells the owner what was chosen.
void Choose(uint32_t id, uint32_t topId) {
  HWND owner = openMenu ? openMenu->Owner() : nullptr;
  CloseMenu();
  if (owner) PostMessageW(owner, WM_MENU_CHOICE, id, topId);
}

void RequestClose() {
  if (openMenu && openMenu->TopWindow()) PostMessageW(openMenu->TopWindow(), WM_CORVEL_CLOSE, 0, 0);
}

bool IsMenuKey(WPARAM key) {
  return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT ||
         key == VK_RETURN || key == VK_ESCAPE;
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && openMenu && IsMenuKey(wParam)) {
    bool released = (lParam & 0x80000000) != 0;
    if (!released && openMenu->TopWindow()) {
      PostMessageW(openMenu->TopWindow(), WM_CORVEL_KEY, wParam, 0);
    }
    return 1;  // the owner's controls never see the menu's keys
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool IsButtonDown(WPARAM message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_NCXBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && openMenu && IsButtonDown(wParam)) {
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (!openMenu->Owns(info->hwnd)) RequestClose();  // the click itself goes on
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Whether a message sent to the owner or its top-level window ends the menu.
bool EndsMenu(const CWPSTRUCT& sent) {
  switch (sent.message) {
    case WM_ACTIVATE:
      return LOWORD(sent.wParam) == WA_INACTIVE &&
             !openMenu->Owns(reinterpret_cast<HWND>(sent.lParam));
    case WM_ACTIVATEAPP:
      return sent.wParam == FALSE;
    case WM_SHOWWINDOW:
      return sent.wParam == FALSE;
    case WM_WINDOWPOSCHANGED:
      return (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_HIDEWINDOW) != 0;
    case WM_SIZE:
      return sent.wParam == SIZE_MINIMIZED;
    case WM_DESTROY:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK WindowHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && openMenu) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (openMenu->Watches(sent->hwnd) && EndsMenu(*sent)) RequestClose();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (openMenu && openMenu->Owns(window)) return openMenu->Handle(window, message, wParam, lParam);
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMenuClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MenuWindowProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// ---------------------------------------------------------------------------------------

Menu::~Menu() {
  destroying_ = true;
  for (Level& level : levels_) {
    if (level.window) DestroyWindow(level.window);
    level.window = nullptr;
  }
}

void Menu::Forget(HWND window) {
  for (Level& level : levels_) {
    if (level.window == window) level.window = nullptr;
  }
}

void Menu::LoadPictures(const wchar_t* const (&paths)[2 * kLookCount]) {
  // Each picture is copied into memory at once, so the files are neither held open nor
  // needed after the call.
  for (int i = 0; i < 2 * kLookCount; ++i) {
    win::Picture& target = i < kLookCount ? plain_[i] : withSub_[i - kLookCount];
    if (paths[i] == nullptr || paths[i][0] == 0) continue;
    win::Picture file = win::LoadSkinFile(paths[i], scale_);
    if (file) {
      target = win::CloneArea(file.get(), 0, 0, static_cast<int>(file->GetWidth()),
                              static_cast<int>(file->GetHeight()));
    }
  }
}

void Menu::CopyItems(const CorvelMenuItem* items, int count) {
  // Two levels: an item hangs under the top-level item whose array index it names; one that
  // names anything else cannot be placed and is left out.
  std::vector<int> topOfIndex(static_cast<size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    if (items[i].parent != kTopLevel) continue;
    topOfIndex[static_cast<size_t>(i)] = static_cast<int>(tops_.size());
    TopEntry top;
    top.id = items[i].id;
    top.text = CopyText(items[i].text);
    tops_.push_back(std::move(top));
  }
  for (int i = 0; i < count; ++i) {
    uint32_t parent = items[i].parent;
    if (parent == kTopLevel || parent >= static_cast<uint32_t>(count)) continue;
    int top = topOfIndex[parent];
    if (top < 0) continue;
    tops_[static_cast<size_t>(top)].children.push_back(Entry{items[i].id, CopyText(items[i].text)});
  }
}

int Menu::MeasureWidth(HDC dc, const std::vector<const std::wstring*>& texts, int minimum) const {
  win::Selection font(dc, font_.Get());
  int width = minimum;
  for (const std::wstring* text : texts) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text->c_str(), static_cast<int>(text->size()), &size);
    width = std::max(width, static_cast<int>(size.cx) + scale_.Px(kTextLeft) + scale_.Px(kTextRight));
  }
  return width;
}

int Menu::RowCount(int level) const {
  if (level == 0) return static_cast<int>(tops_.size());
  return SubOpen() ? static_cast<int>(tops_[openTop_].children.size()) : 0;
}

const Entry& Menu::EntryAt(int level, int row) const {
  return level == 0 ? tops_[row] : tops_[openTop_].children[row];
}

SIZE Menu::WindowSize(int level) const {
  return SIZE{levels_[level].width + 2 * frame_, RowCount(level) * itemHeight_ + 2 * frame_};
}

bool Menu::Show() {
  if (tops_.empty() || !IsWindow(owner_)) return false;
  if (itemHeight_ <= 0) {
    itemHeight_ = plain_[kNormal] ? static_cast<int>(plain_[kNormal]->GetHeight())
                                  : scale_.Px(kDefaultItemHeight);
  }
  int minimum = plain_[kNormal] ? static_cast<int>(plain_[kNormal]->GetWidth()) : scale_.Px(kDefaultWidth);
  if (withSub_[kNormal]) minimum = std::max(minimum, static_cast<int>(withSub_[kNormal]->GetWidth()));
  {
    win::ClientDC screen(nullptr);
    std::vector<const std::wstring*> texts;
    for (const TopEntry& top : tops_) texts.push_back(&top.text);
    levels_[0].width = MeasureWidth(screen, texts, minimum);
  }
  for (int i = 0; i < 2; ++i) {
    levels_[i].window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                        kClassName, i == 0 ? kMenuTitle : kSubmenuTitle,
                                        WS_POPUP, 0, 0, 1, 1, root_, nullptr, module, nullptr);
    if (!levels_[i].window) return false;
  }
  GetCursorPos(&lastPointer_);
  RECT work = WorkAreaAt(lastPointer_);
  SIZE size = WindowSize(0);
  // At the pointer, or on its other side where the screen ends there.
  int x = lastPointer_.x, y = lastPointer_.y;
  if (x + size.cx > work.right) x -= size.cx;
  if (y + size.cy > work.bottom) y -= size.cy;
  x = KeepInside(x, size.cx, work.left, work.right);
  y = KeepInside(y, size.cy, work.top, work.bottom);
  SetWindowPos(levels_[0].window, HWND_TOPMOST, x, y, size.cx, size.cy,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

void Menu::OpenSub(int row, bool selectFirst) {
  Level& sub = levels_[1];
  if (openTop_ != row) {
    openTop_ = row;
    std::vector<const std::wstring*> texts;
    for (const Entry& child : tops_[row].children) texts.push_back(&child.text);
    int minimum = plain_[kNormal] ? static_cast<int>(plain_[kNormal]->GetWidth()) : scale_.Px(kDefaultWidth);
    win::ClientDC screen(nullptr);
    sub.width = MeasureWidth(screen, texts, minimum);
    sub.pressed = -1;
    // Beside the item, its first row level with it; on the menu's other side where the
    // screen ends.
    RECT menu;
    GetWindowRect(levels_[0].window, &menu);
    SIZE size = WindowSize(1);
    int x = menu.right, y = menu.top + row * itemHeight_;
    RECT work = WorkAreaAt(POINT{menu.left, y});
    if (x + size.cx > work.right) x = menu.left - size.cx;
    x = KeepInside(x, size.cx, work.left, work.right);
    y = KeepInside(y, size.cy, work.top, work.bottom);
    SetWindowPos(sub.window, HWND_TOPMOST, x, y, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(sub.window, nullptr, FALSE);
  }
  sub.selected = selectFirst ? 0 : -1;
  sub.selectedByPointer = false;
}

void Menu::CloseSub() {
  if (!SubOpen()) return;
  openTop_ = -1;
  levels_[1].selected = levels_[1].pressed = -1;
  ShowWindow(levels_[1].window, SW_HIDE);
}

Hit Menu::HitTest(POINT screen) const {
  for (int level = SubOpen() ? 1 : 0; level >= 0; --level) {
    RECT r;
    GetWindowRect(levels_[level].window, &r);
    if (!PtInRect(&r, screen)) continue;
    Hit hit{level, -1};
    int x = screen.x - r.left - frame_, y = screen.y - r.top - frame_;
    if (x >= 0 && x < levels_[level].width && y >= 0 && y / itemHeight_ < RowCount(level)) {
      hit.row = y / itemHeight_;
    }
    return hit;
  }
  return Hit{};
}

void Menu::PointerAt(POINT screen, bool buttonHeld) {
  if (screen.x == lastPointer_.x && screen.y == lastPointer_.y && !buttonHeld) return;
  lastPointer_ = screen;
  Hit hit = HitTest(screen);
  Level& top = levels_[0];
  Level& sub = levels_[1];
  if (hit.level == 0 && hit.row >= 0) {
    top.selected = hit.row;
    top.selectedByPointer = true;
    if (HasChildren(hit.row)) {
      OpenSub(hit.row, false);  // the pointer is back on the top-level popup
    } else {
      CloseSub();
    }
  } else if (hit.level == 1 && hit.row >= 0) {
    sub.selected = hit.row;
    sub.selectedByPointer = true;
  } else if (hit.level < 0) {
    // Off the menu: what the pointer lit goes dark; what the keys chose stays.
    if (SubOpen() && sub.selectedByPointer) sub.selected = -1;
    if (!SubOpen() && top.selectedByPointer) top.selected = -1;
  }
  if (buttonHeld) {
    top.pressed = hit.level == 0 ? hit.row : -1;
    sub.pressed = hit.level == 1 ? hit.row : -1;
  }
  Repaint();
}

void Menu::ButtonDown(POINT screen) {
  PointerAt(screen, true);
}

void Menu::ButtonUp(POINT screen) {
  lastPointer_ = POINT{-1, -1};
  PointerAt(screen, false);
  Hit hit = HitTest(screen);
  bool wasPressed = hit.row >= 0 && levels_[hit.level].pressed == hit.row;
  levels_[0].pressed = levels_[1].pressed = -1;
  Repaint();
  if (wasPressed) Activate(hit.level, hit.row);  // may close the menu
}

void Menu::Activate(int level, int row) {
  if (level == 0 && HasChildren(row)) {
    OpenSub(row, false);
    Repaint();
    return;
  }
  const Entry& entry = EntryAt(level, row);
  Choose(entry.id, level == 0 ? entry.id : tops_[openTop_].id);
}

void Menu::Key(WPARAM key) {
  Level& top = levels_[0];
  Level& sub = levels_[1];
  bool inSub = SubOpen() && sub.selected >= 0;
  auto step = [](int selected, int count, int by) {
    if (count == 0) return -1;
    if (selected < 0) return by > 0 ? 0 : count - 1;
    return (selected + by + count) % count;
  };
  switch (key) {
    case VK_DOWN:
    case VK_UP: {
      int by = key == VK_DOWN ? 1 : -1;
      if (inSub) {
        sub.selected = step(sub.selected, RowCount(1), by);
        sub.selectedByPointer = false;
      } else {
        top.selected = step(top.selected, RowCount(0), by);
        top.selectedByPointer = false;
        if (SubOpen() && openTop_ != top.selected) CloseSub();
      }
      break;
    }
    case VK_RIGHT:
      if (!inSub && top.selected >= 0 && HasChildren(top.selected)) OpenSub(top.selected, true);
      break;
    case VK_LEFT:
      if (SubOpen()) {
        top.selected = openTop_;
        top.selectedByPointer = false;
        CloseSub();
      }
      break;
    case VK_RETURN:
      if (inSub) {
        Activate(1, sub.selected);  // closes the menu
        return;
      }
      if (top.selected >= 0) {
        if (HasChildren(top.selected)) {
          OpenSub(top.selected, true);
        } else {
          Activate(0, top.selected);  // closes the menu
          return;
        }
      }
      break;
    case VK_ESCAPE:
      // One level at a time: an open submenu first, then the menu.
      if (SubOpen()) {
        top.selected = openTop_;
        CloseSub();
      } else {
        CloseMenu();
        return;
      }
      break;
    default:
      break;
  }
  Repaint();
}

void Menu::Repaint() {
  for (Level& level : levels_) {
    if (level.window) InvalidateRect(level.window, nullptr, FALSE);
  }
}

Look Menu::LookOf(int level, int row) const {
  const Level& l = levels_[level];
  if (l.pressed == row || (level == 0 && openTop_ == row)) return kPressed;
  if (l.selected == row) return kHover;
  return kNormal;
}

void Menu::Paint(HWND window, HDC target) {
  int level = LevelOf(window);
  RECT client;
  GetClientRect(window, &client);
  win::MemoryDC memory(target);
  win::Bitmap canvas(CreateCompatibleBitmap(target, client.right, client.bottom));
  win::Selection selection(memory, canvas.Get());
  Fill(memory, client, accent_);
  int rows = RowCount(level);
  auto rowRect = [&](int row) {
    int top = frame_ + row * itemHeight_;
    return RECT{frame_, top, frame_ + levels_[level].width, top + itemHeight_};
  };
  auto pictureOf = [&](int row) -> Gdiplus::Bitmap* {
    bool branch = level == 0 && HasChildren(row);
    return (branch ? withSub_ : plain_)[LookOf(level, row)].get();
  };
  {
    Gdiplus::Graphics g(memory.Get());
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    for (int row = 0; row < rows; ++row) {
      if (Gdiplus::Bitmap* picture = pictureOf(row)) DrawStretched(g, picture, rowRect(row), scale_);
    }
  }
  win::Selection font(memory, font_.Get());
  SetBkMode(memory, TRANSPARENT);
  for (int row = 0; row < rows; ++row) {
    RECT r = rowRect(row);
    Look look = LookOf(level, row);
    COLORREF ink = look == kNormal ? textColour_ : hoverTextColour_;
    if (!pictureOf(row)) {
      DrawFlat(memory, r, look, accent_, scale_);
      if (level == 0 && HasChildren(row)) DrawArrow(memory, r, ink, scale_);
    }
    const std::wstring& text = EntryAt(level, row).text;
    RECT textRect{r.left + scale_.Px(kTextLeft), r.top, r.right - scale_.Px(kTextRight), r.bottom};
    SetTextColor(memory, ink);
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

LRESULT Menu::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int level = LevelOf(window);
  auto screenPoint = [&] {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &p);
    return p;
  };
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      win::PaintDC dc(window);
      Paint(window, dc);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(window, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_MOUSEMOVE:
      if (!levels_[level].tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        levels_[level].tracking = TrackMouseEvent(&track) != 0;
      }
      PointerAt(screenPoint(), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_MOUSELEAVE: {
      levels_[level].tracking = false;
      POINT p;
      GetCursorPos(&p);
      PointerAt(p, false);
      return 0;
    }
    case WM_LBUTTONDOWN:
      ButtonDown(screenPoint());
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(screenPoint());  // may close the menu
      return 0;
    case WM_CORVEL_KEY:
      Key(wParam);  // may close the menu
      return 0;
    case WM_CORVEL_CLOSE:
      CloseMenu();
      return 0;
    case WM_DESTROY:
      if (!destroying_) {
        // Destroyed with its owner: the menu cannot go on.
        Forget(window);
        CloseMenu();
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

T7_LIBEXPORT void T7_LIBCALL CreateCorvel(HWND owner, int itemHeight, int, COLORREF textColour,
                                          COLORREF hoverTextColour, COLORREF accentColour,
                                          const wchar_t* normal, const wchar_t* hover,
                                          const wchar_t* pressed, const wchar_t* disabled,
                                          const wchar_t* subNormal, const wchar_t* subHover,
                                          const wchar_t* subPressed,
                                          const wchar_t* subDisabled,
                                          const CorvelMenuItem* items, int count) {
  CloseMenu();  // at most one menu
  if (!IsWindow(owner) || items == nullptr || count <= 0) return;
  if (gdiplusToken == 0) {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr) != Gdiplus::Ok) gdiplusToken = 0;
  }
  if (!RegisterMenuClass()) return;
  auto menu = std::make_unique<Menu>(owner, itemHeight, textColour, hoverTextColour, accentColour);
  const wchar_t* const paths[] = {normal,    hover,    pressed,    disabled,
                                  subNormal, subHover, subPressed, subDisabled};
  if (gdiplusToken != 0) menu->LoadPictures(paths);
  menu->CopyItems(items, count);
  if (!menu->Show()) return;
  openMenu = std::move(menu);
  DWORD thread = GetCurrentThreadId();
  keyboardHook = SetWindowsHookExW(WH_KEYBOARD, KeyboardHookProc, nullptr, thread);
  mouseHook = SetWindowsHookExW(WH_MOUSE, MouseHookProc, nullptr, thread);
  windowHook = SetWindowsHookExW(WH_CALLWNDPROC, WindowHookProc, nullptr, thread);
}

T7_LIBEXPORT void T7_LIBCALL DestroyCorvel() { CloseMenu(); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

static_assert(std::is_same_v<decltype(&CreateCorvel), CreateCorvelFn>);
static_assert(std::is_same_v<decltype(&DestroyCorvel), DestroyCorvelFn>);
