/*
 * Drives the configurator and the virtual mouse from outside their processes, and reads back what
 * the mouse was sent and what the screen shows. Questions to the mouse run vmouse.exe through
 * RunCaptured; its output is parsed as JSON and filtered by request kind. Windows are reached with
 * posted messages, sends that have a time limit, and polling through WaitUntil.
 * ConfiguratorSession puts these in order: SetUp clears processes, registry key and profiles,
 * StartConfigurator waits for the hidden tray state, and RestoreFromTray has to follow before a
 * test can use the visible window. The profile helpers go straight to disk and registry, without
 * the program.
 */
#include "tests/harness/configurator_session.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <cwchar>

#include "config/registry_settings_store.h"
#include "win/gdi_win.h"

namespace t7::e2e {

using namespace t7::harness;
using nlohmann::json;

std::wstring Dist(const wchar_t* name) { return JoinPath(DistVirtualDir(), name); }

CapturedRun Vmouse(const std::wstring& arguments) { return RunCaptured(Dist(L"vmouse.exe"), arguments); }

bool WaitForPostedMessages(HWND main) {
  HWND nameBox = GetDlgItem(main, 1000);
  DWORD_PTR modified = 0;
  SendMessageTimeoutW(nameBox, EM_GETMODIFY, 0, 0, SMTO_BLOCK, 5000, &modified);
  // A sent message overtakes posted ones, so reading the flag proves nothing about the queue; this
  // posted change does. If the box reads as modified, FALSE is posted and the wait ends at the
  // first read of 0. The box keeps the turned flag afterwards.
  harness::Post(nameBox, EM_SETMODIFY, modified ? FALSE : TRUE);
  return harness::WaitUntil([&] {
    DWORD_PTR now = 0;
    SendMessageTimeoutW(nameBox, EM_GETMODIFY, 0, 0, SMTO_BLOCK, 5000, &now);
    // Compares truth values, because a modified box promises no particular nonzero number.
    return (now != 0) != (modified != 0);
  }, kWait);
}

// The search and the paint check each have their own kWait, so a failure can take twice that long.
HWND WaitForMenuPopup(const wchar_t* title, DWORD pid) {
  HWND popup = harness::WaitForWindow(title, kWait, true, pid);
  if (!popup) return nullptr;
  const bool painted = harness::WaitUntil([&] {
    RECT r{};
    GetWindowRect(popup, &r);
    HDC screen = GetDC(nullptr);
    // Samples the screen, not the window, on the left edge halfway down: for a popup from y 100 to
    // 300 that is y 200. Another window covering that spot therefore counts as not painted. The
    // rectangle is read anew in each round in case the popup has moved.
    COLORREF frame = GetPixel(screen, r.left, (r.top + r.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return frame == RGB(21, 140, 185);
  }, kWait);
  return painted ? popup : nullptr;
}

json MouseState() { return json::parse(Vmouse(L"state").out, nullptr, false); }

std::vector<json> MouseLog() {
  std::vector<json> lines;
  std::string out = Vmouse(L"log").out;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    // A last line without a line feed runs to the end of the text; at then becomes size + 1, which
    // ends the loop.
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    // Cutting the carriage return first makes a blank CR LF line empty, so it is skipped: "a", CR
    // LF, CR LF, "b" gives two entries.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
    at = end + 1;
  }
  return lines;
}

int CountKind(const std::vector<json>& log, int kind) {
  int n = 0;
  // The object test has to come first, since value() throws on other JSON types. An object without
  // a kind reads as 0, so asking for kind 0 would count those too.
  for (const json& line : log) n += line.is_object() && line.value("kind", 0) == kind;
  return n;
}

int StrictCountKind(const std::vector<json>& log, int kind) {
  int n = 0;
  for (const json& line : log) n += line.value("kind", 0) == kind ? 1 : 0;
  return n;
}

std::vector<std::string> Commands(const std::vector<json>& log) {
  std::vector<std::string> out;
  for (const json& line : log) {
    // A command without data still adds an empty string, which keeps the size equal to
    // CountKind(log, 8).
    if (line.is_object() && line.value("kind", 0) == 8) out.push_back(line.value("data", ""));
  }
  return out;
}

std::vector<std::string> Wire(const std::vector<json>& log) {
  std::vector<std::string> wire;
  for (const json& line : log) {
    // contains() is false for anything but an object, so lines that did not parse are passed over
    // here, and the lookup of the kind below finds its key.
    if (!line.contains("kind")) continue;
    int kind = line["kind"].get<int>();
    if (kind == 8) wire.push_back("c:" + line["data"].get<std::string>());
    if (kind == 256) wire.push_back("d:" + line["data"].get<std::string>());
  }
  return wire;
}

bool RateCommandSeen() {
  for (const std::string& c : Commands(MouseLog())) {
    // rfind with position 0 can match at the start alone, which makes it a prefix test: "0103"
    // passes, "1001" does not.
    if (c.rfind("01", 0) == 0) return true;
  }
  return false;
}

bool RateCommandSeenOnWire() {
  for (const std::string& w : Wire(MouseLog())) {
    if (w.rfind("c:01", 0) == 0) return true;
  }
  return false;
}

bool StrictRateCommandSeen() {
  for (const json& line : MouseLog()) {
    if (line.value("kind", 0) == 8 && line.value("data", "").rfind("01", 0) == 0) return true;
  }
  return false;
}

bool RateCommand0101InLogText() {
  std::string out = Vmouse(L"log").out;
  // Compares text without parsing it, so it depends on the log having no space after the colon.
  return out.find("\"data\":\"0101") != std::string::npos;
}

std::vector<DWORD> ProcessesNamed(const wchar_t* exeName) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is filled in beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, exeName) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

std::set<DWORD> ProcessIds(const wchar_t* exeName) {
  std::vector<DWORD> ids = ProcessesNamed(exeName);
  return std::set<DWORD>(ids.begin(), ids.end());
}

bool ProcessRunning(const wchar_t* exeName) { return !ProcessesNamed(exeName).empty(); }

void KillProcesses(const wchar_t* exeName) {
  for (DWORD id : ProcessesNamed(exeName)) {
    // A process that has already ended, or that may not be opened, is passed over. SYNCHRONIZE is
    // what allows the wait below.
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
      TerminateProcess(p, 1);
      // TerminateProcess returns before the process is gone; without the wait a following
      // ProcessRunning could still find it.
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }
}

namespace {
struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<WindowSearch*>(search);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == s->processId && IsWindowVisible(window)) s->found.push_back(window);
  return TRUE;
}
}  // namespace

std::vector<HWND> VisibleWindowsOf(DWORD processId) {
  WindowSearch search{processId, {}};
  // EnumWindows makes its callbacks before it returns, so the search can live on this stack.
  EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring ControlText(HWND control, int capacity) {
  // Zero-filled, so a control that does not answer within 5 s gives an empty text. The capacity
  // includes the closing zero and must be at least 1.
  std::vector<wchar_t> text(static_cast<size_t>(capacity), L'\0');
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, static_cast<WPARAM>(capacity),
                      reinterpret_cast<LPARAM>(text.data()), SMTO_BLOCK, 5000, &ignored);
  return text.data();
}

HWND FindDialog(const std::wstring& title, DWORD processId) {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", title.c_str()); w;
       w = FindWindowExW(nullptr, w, L"#32770", title.c_str())) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == processId && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

// A successful probe leaves the icon's tip reading "probe"; a test that looks at the tip needs
// TrayIconPresentUnchanged. NIM_MODIFY does not add a missing icon.
bool TrayIconPresent(HWND main) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = main;
  data.uID = 0;
  data.uFlags = NIF_TIP;
  wcscpy(data.szTip, L"probe");
  return Shell_NotifyIconW(NIM_MODIFY, &data) != 0;
}

bool TrayIconPresentUnchanged(HWND main) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = main;
  data.uID = 0;
  data.uFlags = 0;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != 0;
}

// Looks at direct children and accepts hidden ones, so true does not mean that a page is on view.
bool HasPages(HWND main) { return FindWindowExW(main, nullptr, L"#32770", nullptr) != nullptr; }

void WriteProfileFile(const std::wstring& folder, int index, const ProfileRecord& record) {
  std::wstring profiles = JoinPath(folder, L"Profile");
  CreateDirectoryW(profiles.c_str(), nullptr);
  std::vector<uint8_t> bytes = EncodeProfileRecord(record);
  bytes.push_back(0);
  std::wstring path = JoinPath(profiles, L"Profile" + std::to_wstring(index + 1) + L".cfg");
  // CREATE_ALWAYS empties an existing file, so no tail of a longer one stays behind. Index 0 goes
  // to Profile1.cfg.
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

ProfileRecord ReadProfileFile(const std::wstring& folder, int index) {
  std::wstring path = JoinPath(JoinPath(folder, L"Profile"), L"Profile" + std::to_wstring(index + 1) + L".cfg");
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  std::vector<uint8_t> bytes(kProfileFileSize);
  DWORD read = 0;
  ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(f);
  // Passes on just the bytes that were read: a short file stays short for the decoder, and one
  // longer than kProfileFileSize is cut there.
  bytes.resize(read);
  return DecodeProfileRecord(bytes);
}

void DeleteProfileFiles(const std::wstring& folder) {
  std::wstring profiles = JoinPath(folder, L"Profile");
  for (int i = 1; i <= 5; ++i) {
    DeleteFileW(JoinPath(profiles, L"Profile" + std::to_wstring(i) + L".cfg").c_str());
  }
}

void DeleteProfileFolder(const std::wstring& folder) {
  DeleteProfileFiles(folder);
  // Works on an empty folder only, so a file other than the five profiles keeps the folder in
  // place.
  RemoveDirectoryW(JoinPath(folder, L"Profile").c_str());
}

void WriteTable(const ProfileTable& table) {
  RegistrySettingsStore store;
  // ResetMouseAndRegistry deletes this key, so it is created before the value is written.
  store.CreateKey(u"Software\\ZELVO\\T7Mouse", kKeyAllAccess);
  store.WriteValue(u"Software\\ZELVO\\T7Mouse", u"ConfigInfo", kValueBinary, EncodeProfileTable(table));
}

void WriteTableWithTiedProgram(size_t tied, std::u16string_view program) {
  ProfileTable table;
  table.entries[0].active = 1;
  // The index must lie within the entries. With 0, the active entry is itself the tied one.
  table.entries[tied].autoSwitch = 1;
  table.entries[tied].programName = std::u16string(program);
  WriteTable(table);
}

ProfileTable ReadTable() {
  RegistrySettingsStore store;
  auto value = store.ReadValue(u"Software\\ZELVO\\T7Mouse", u"ConfigInfo");
  // A missing value gives a default table, which a caller cannot tell from a stored default one.
  return value ? DecodeProfileTable(value->data) : ProfileTable{};
}

void ResetMouseAndRegistry(Process& host) {
  // The configurator goes first, so that it cannot talk to the mouse or write its key while both
  // are being reset.
  KillProcesses(L"T7Mouse.exe");
  // A host that already runs is kept, and `host` then stays empty, so its destructor does not end
  // that process.
  if (!ProcessRunning(L"VirtualT7.exe")) {
    ASSERT_TRUE(host.Start(Dist(L"VirtualT7.exe")));
  }
  // A started process need not answer yet; the reset is sent once the state command exits with 0.
  ASSERT_TRUE(WaitUntil([] { return Vmouse(L"state").exitCode == 0; }, kWait));
  ASSERT_EQ(0u, Vmouse(L"reset").exitCode);
  ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kProgramKey));
}

HWND WaitForTrayStart(const Process& app, bool* inTray) {
  HWND main = nullptr;
  const bool reached = WaitUntil(
      [&] {
        // Searches hidden windows too, as hidden is the state waited for. Each round looks the
        // window up again, so main is the one found last.
        main = FindTopLevel(kMainTitle, false, app.Id());
        if (!main) return false;
        Placement p = ReadPlacement(main);
        // Being hidden does not suffice; the tool-window test must hold as well.
        return !p.visible && p.toolWindow();
      },
      kWait);
  if (inTray) *inTray = reached;
  return main;
}

bool RestoreFromTray(HWND main) {
  // 515 is WM_LBUTTONDBLCLK. A tray callback carries the icon id in wParam, here 0, and the mouse
  // message in lParam.
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  return WaitUntil([&] { return ReadPlacement(main).visible; }, kWait);
}

void ConfiguratorSession::SetUp() {
  // A fatal failure in a helper leaves just that helper; the macro makes SetUp stop as well.
  ASSERT_NO_FATAL_FAILURE(ResetMouseAndRegistry(host_));
  DeleteProfileFolder(DistVirtualDir());
}

void ConfiguratorSession::TearDown() {
  app_.Terminate();
  // Catches configurators that were started by other means than app_.
  KillProcesses(L"T7Mouse.exe");
  KillProcesses(L"t7testapp.exe");
  // The mouse's host still runs here: host_ is ended when the fixture is destroyed, after
  // TearDown, and a host found already running outlives the test, so its state carries over.
  Vmouse(L"plug");
  Vmouse(L"driver on");
}

HWND ConfiguratorSession::StartConfigurator(const std::wstring& folder) {
  const std::wstring dir = folder.empty() ? DistVirtualDir() : folder;
  // Start ends a program that app_ still holds, so a second call in one test restarts the
  // configurator.
  if (!app_.Start(JoinPath(dir, L"T7Mouse.exe"))) {
    ADD_FAILURE() << "the configurator does not start";
    return nullptr;
  }
  bool inTray = false;
  HWND main = WaitForTrayStart(app_, &inTray);
  if (inTray) return main;
  // The failure is not fatal, so the test runs on and has to check for nullptr. A window that was
  // found but did not reach the tray is withheld.
  ADD_FAILURE() << "the configurator did not end its start-up hidden in the tray";
  return nullptr;
}

HWND ConfiguratorSession::StartAndRestore() {
  HWND main = StartConfigurator();
  if (!main) return nullptr;
  if (RestoreFromTray(main)) return main;
  ADD_FAILURE() << "the main window did not show after a tray double-click";
  return nullptr;
}

bool ConfiguratorSession::HideAndWait(HWND main) {
  Post(main, 1798);  // WM_HIDE_CONFIG
  return WaitUntil([&] { return !ReadPlacement(main).visible; }, kWait);
}


namespace {

// The bitmap must not be selected into a device context while GetDIBits reads it. Rows of 32-bit
// pixels need no padding, so width times height values hold the picture, top row first, as
// Pixels::At expects.
Pixels ReadBitmap(HDC dc, HBITMAP bitmap, int width, int height) {
  Pixels p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  BITMAPINFO info = t7::win::TopDown32BitInfo(width, height);
  GetDIBits(dc, bitmap, 0, height, p.data.data(), &info, DIB_RGB_COLORS);
  return p;
}

}  // namespace

Pixels ProgramPicture(int id) {
  // Loaded as data, the program's code does not run and its resources can still be read.
  HMODULE program = LoadLibraryExW(Dist(L"T7Mouse.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HBITMAP bitmap = program ? static_cast<HBITMAP>(LoadImageW(program, MAKEINTRESOURCEW(id),
                                                             IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                           : nullptr;
  // Stays 0 by 0 when the program, the picture or its size cannot be had; At checks no range, so
  // look at the size before using it.
  Pixels p;
  BITMAP info{};
  if (bitmap && GetObjectW(bitmap, sizeof(info), &info)) {
    HDC screen = GetDC(nullptr);
    p = ReadBitmap(screen, bitmap, info.bmWidth, info.bmHeight);
    ReleaseDC(nullptr, screen);
  }
  if (bitmap) DeleteObject(bitmap);
  if (program) FreeLibrary(program);
  return p;
}

Pixels ScreenPixels(HWND window, RECT r) {
  POINT origin{r.left, r.top};
  ClientToScreen(window, &origin);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Copies from the screen, so a window lying over this one shows in the result.
  BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
  // Takes the bitmap out of the memory context, which ReadBitmap needs.
  SelectObject(memory, old);
  Pixels p = ReadBitmap(screen, bitmap, w, h);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return p;
}

bool ShowsPictureAt(HWND window, const Pixels& picture, RECT control, POINT origin) {
  // The control is given in page coordinates, which are also the picture's; origin moves them onto
  // the window. A control (10,20)-(50,40) with origin (5,30) gives inner (11,21)-(49,39) and the
  // window area (16,51)-(54,69), so shown pixel (0,0) is compared with picture pixel (11,21). The
  // picture must cover the control's rectangle.
  RECT inner{control.left + 1, control.top + 1, control.right - 1, control.bottom - 1};
  RECT onWindow{inner.left + origin.x, inner.top + origin.y, inner.right + origin.x,
                inner.bottom + origin.y};
  Pixels shown = ScreenPixels(window, onWindow);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (shown.At(x, y) != picture.At(inner.left + x, inner.top + y)) return false;
    }
  }
  return true;
}

}  // namespace t7::e2e
