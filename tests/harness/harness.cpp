#include "tests/harness/harness.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "win/gdiplus_win.h"

namespace t7::harness {

namespace {

// Cuts at the last separator of either kind: C:\w\build\t.exe gives C:\w\build. A bare name gives
// an empty text, which JoinPath accepts as no folder.
std::wstring ParentDir(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

struct FindRequest {
  // Borrowed from the caller, which is enough because the search ends before FindTopLevel returns.
  const std::wstring* title;
  bool visibleOnly;
  DWORD processId;
  HWND found;
};

// TRUE goes on to the next window, FALSE stops at the first match. A process id of 0 stands for
// any process.
BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM param) {
  auto* req = reinterpret_cast<FindRequest*>(param);
  if (req->visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
  if (req->processId != 0) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != req->processId) return TRUE;
  }
  wchar_t text[512];
  // For a window of another process this reads the stored caption without sending a message, so a
  // hung program does not block the search. Captions are cut at 511 characters, so a longer title
  // does not match.
  int n = GetWindowTextW(hwnd, text, 512);
  if (std::wstring(text, n) == *req->title) {
    req->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  // Gives the key its scan code too, for programs that read it from the key message.
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

}  // namespace

std::wstring BinDir() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return ParentDir(std::wstring(path, n));
}

namespace {

std::wstring RunDirOnce() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, n);
  std::wstring name = program.substr(program.find_last_of(L"\\/") + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) name.resize(name.size() - 4);
  // With the test program in C:\w\build\tests, this is C:\w\test-run. A program suite.exe with
  // process id 420 gets the folder suite-420 in it.
  const std::wstring runs = JoinPath(ParentDir(ParentDir(BinDir())), L"test-run");
  CreateDirectoryW(runs.c_str(), nullptr);
  // Process ids come again after the wine server restarts: a folder of an earlier run that
  // cannot be removed (a program of it still runs) gets a new one beside it.
  std::wstring base = JoinPath(runs, name + L"-" + std::to_wstring(GetCurrentProcessId()));
  std::wstring dir = base;
  // RemoveTree is both the clean-up and the test: it is true once nothing of that name is left,
  // also when nothing was there. Names run from -2 to -99, and the last one is taken even if it
  // could not be cleared.
  for (int n = 2; !RemoveTree(dir) && n < 100; ++n) dir = base + L"-" + std::to_wstring(n);
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

bool CopyFolder(const std::wstring& from, const std::wstring& to, bool top) {
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(JoinPath(from, L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    // The Profile folder is left out at the top level alone; one deeper down is copied.
    if (name == L"." || name == L".." || (top && name == L"Profile")) continue;
    const std::wstring source = JoinPath(from, name), target = JoinPath(to, name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The call stands to the left of && so that it runs after an earlier failure too: the rest
      // is still copied, and the result stays false.
      ok = CopyFolder(source, target, false) && ok;
    } else {
      ok = CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return ok;
}

void RemoveRunDir() { RemoveTree(RunDir()); }

std::wstring CopyOfBuiltFolder(const wchar_t* name) {
  const std::wstring built = JoinPath(ParentDir(BinDir()), name);
  const std::wstring copy = JoinPath(RunDir(), name);
  // A failed copy is only reported on stderr; the path comes back all the same, and the error then
  // shows when a program is started from it.
  if (!CopyTree(built, copy)) fwprintf(stderr, L"cannot copy %ls to %ls\n", built.c_str(), copy.c_str());
  return copy;
}

}  // namespace

std::wstring RunDir() {
  static const std::wstring dir = RunDirOnce();
  // Registered once the folder's name exists, so that the removal runs before the name goes.
  static const bool removedAtExit = std::atexit(RemoveRunDir) == 0;
  (void)removedAtExit;
  return dir;
}

// The copy is made at the first call and shared by the whole test process, so what one test
// changes in it is there for the next. The same holds for DistVirtualDir.
std::wstring DistDir() {
  static const std::wstring copy = CopyOfBuiltFolder(L"dist");
  return copy;
}

std::wstring DistVirtualDir() {
  static const std::wstring copy = CopyOfBuiltFolder(L"dist-virtual");
  return copy;
}

// Counts `from` as the top level, so saved profiles directly in it do not come along.
bool CopyTree(const std::wstring& from, const std::wstring& to) { return CopyFolder(from, to, true); }

bool RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(JoinPath(dir, L"*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = JoinPath(dir, name);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &found));
    // The search handle is closed before the removal, since an open one can keep the folder from
    // going away.
    FindClose(find);
  }
  RemoveDirectoryW(dir.c_str());
  // Judges by the outcome and not by the single calls: true also for a folder that never existed,
  // false when something in it could not be deleted.
  return GetFileAttributesW(dir.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Lies beside the run folders, not inside one, so the pictures are still there after RunDir is
// removed at exit.
std::wstring ScreensDir() {
  std::wstring dir = JoinPath(ParentDir(ParentDir(BinDir())), L"screens");
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

// "a" and "b" give "a\b", "a\" and "b" give the same, and an empty folder gives "b".
std::wstring JoinPath(const std::wstring& dir, const std::wstring& name) {
  if (dir.empty()) return name;
  wchar_t last = dir.back();
  return (last == L'\\' || last == L'/') ? dir + name : dir + L"\\" + name;
}

// True for a folder as well as for a file.
bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  return WaitUntil([&] { return FileExists(path); }, timeoutMs);
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return done();
    // Keep this thread's own windows (a test's fixtures) responsive while waiting.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(pollMs);
  }
}

// The source is emptied, or its destructor would end the process that has just been handed over.
Process::Process(Process&& other) noexcept : info_(other.info_) { other.info_ = {}; }

Process& Process::operator=(Process&& other) noexcept {
  // Without this test a self-assignment would terminate the object's own process.
  if (this != &other) {
    Terminate();
    info_ = other.info_;
    other.info_ = {};
  }
  return *this;
}

Process::~Process() { Terminate(); }

bool Process::Start(const std::wstring& program, const std::wstring& arguments,
                    const std::wstring& workDir) {
  // One object holds one process, so an earlier one is ended first, even if the new start then
  // fails.
  Terminate();
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  // Without a given folder the program starts in its own, so that it finds files by relative names
  // there.
  std::wstring dir = workDir.empty() ? ParentDir(program) : workDir;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  // CreateProcessW may write into the command line, so it gets a writable, zero-terminated copy.
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(0);
  return CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &si, &info_) != 0;
}

bool Process::Running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// The handle stays open, so this can be asked again after a timeout or after the end. No value
// means either that nothing was started or that the process still runs.
std::optional<DWORD> Process::WaitForExit(DWORD timeoutMs) {
  if (!info_.hProcess) return std::nullopt;
  if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

// Gives up the handles and lets the program run on; neither Terminate nor the destructor reaches
// it afterwards.
void Process::Release() {
  if (info_.hProcess) {
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
  info_ = {};
}

void Process::Terminate() {
  if (info_.hProcess) {
    if (Running()) {
      TerminateProcess(info_.hProcess, 1);
      // Termination completes after the call returns; waiting up to 5 s lets the process free its
      // files before they are deleted or replaced.
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
  info_ = {};
}

// Standard output and error share one pipe, so `out` holds both in the order written. An exit code
// of STILL_ACTIVE marks a run without an end of its own: the pipe or process could not be made, or
// the child was ended here. It is not 0, so a test for success fails on it.
CapturedRun RunCaptured(const std::wstring& program, const std::wstring& arguments,
                        DWORD timeoutMs) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CapturedRun run;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {STILL_ACTIVE, ""};
  // The child needs just the write end; the read end stays private to this process.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::wstring command = L"\"" + program + L"\" " + arguments;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return {STILL_ACTIVE, ""};
  }
  // The child has its own copy. If this one stayed open, the pipe would not report its end after
  // the last writer is gone.
  CloseHandle(writeEnd);
  // Reads only what the pipe holds, so that a child that hangs (or a grandchild that keeps
  // the pipe open) cannot hold the run past the deadline; a child still running then is ended.
  const DWORD start = GetTickCount();
  char buffer[4096];
  bool ended = false;
  for (;;) {
    DWORD available = 0;
    bool pipeOpen = PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) != 0;
    if (pipeOpen && available > 0) {
      DWORD got = 0;
      // Asks for no more than the pipe already holds, so the read does not block. With 10000 bytes
      // waiting, the first round takes 4096.
      if (!ReadFile(readEnd, buffer, std::min<DWORD>(available, sizeof(buffer)), &got, nullptr)) break;
      run.out.append(buffer, got);
      continue;
    }
    if (ended || !pipeOpen) break;
    // One more look at the pipe after the end: what the child wrote last is in it by now.
    ended = WaitForSingleObject(pi.hProcess, 10) == WAIT_OBJECT_0;
    if (!ended && GetTickCount() - start >= timeoutMs) break;
  }
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
  } else {
    TerminateProcess(pi.hProcess, STILL_ACTIVE);
    WaitForSingleObject(pi.hProcess, 5000);
    run.exitCode = STILL_ACTIVE;
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(readEnd);
  return run;
}

HWND FindTopLevel(const std::wstring& title, bool visibleOnly, DWORD processId) {
  FindRequest req{&title, visibleOnly, processId, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&req));
  return req.found;
}

// Returns the window of the last search, or nullptr if it had not appeared by the timeout.
HWND WaitForWindow(const std::wstring& title, DWORD timeoutMs, bool visibleOnly,
                   DWORD processId) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(title, visibleOnly, processId)) != nullptr; },
            timeoutMs);
  return found;
}

bool WaitForWindowGone(const std::wstring& title, DWORD timeoutMs) {
  return WaitUntil([&] { return FindTopLevel(title) == nullptr; }, timeoutMs);
}

Placement ReadPlacement(HWND window) {
  Placement p;
  GetWindowRect(window, &p.rect);
  p.style = GetWindowLongW(window, GWL_STYLE);
  p.exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  // Taken from the window's own style bit: a minimised window still counts as visible, and a
  // destroyed one, whose style reads as 0, does not.
  p.visible = (p.style & WS_VISIBLE) != 0;
  p.minimised = IsIconic(window) != 0;
  return p;
}

// Goes down level by level, as each call sees direct children only. The point is converted to the
// child's coordinates before the next step. Hidden, disabled and transparent children are skipped,
// so a click on a disabled button goes to its parent.
HWND ChildAt(HWND window, POINT client) {
  HWND current = window;
  POINT pt = client;
  for (;;) {
    HWND child = ChildWindowFromPointEx(current, pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED |
                                                         CWP_SKIPTRANSPARENT);
    if (!child || child == current) return current;
    MapWindowPoints(current, child, &pt, 1);
    current = child;
  }
}

// The messages are posted, so the call returns before they are handled, and the real pointer does
// not move: a program that asks for the cursor position gets the old place. ClickWithPointer
// covers that case.
void Click(HWND window, POINT client, bool right) {
  HWND target = ChildAt(window, client);
  POINT pt = client;
  MapWindowPoints(window, target, &pt, 1);
  // Packs x into the low and y into the high 16 bits, in the target's coordinates: (5,7) becomes
  // 0x00070005.
  LPARAM at = MAKELPARAM(pt.x, pt.y);
  PostMessageW(target, WM_MOUSEMOVE, 0, at);
  PostMessageW(target, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN,
               right ? MK_RBUTTON : MK_LBUTTON, at);
  PostMessageW(target, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

namespace {

std::string XdotoolMove(POINT screen) {
  return "xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y);
}

POINT OnScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

}  // namespace

namespace {

struct ControlSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

}  // namespace

// Searches all levels below root, so a control on a child page is found from the main window,
// which GetDlgItem would not do. If an id occurs more than once, the first in enumeration order is
// returned.
HWND FindControl(HWND root, int id) {
  ControlSearch search{id, nullptr};
  EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Gives no sign when the pointer has not arrived after 5 s; the caller sees that by what follows.
void MovePointerOnScreen(POINT screen) {
  RunHost(XdotoolMove(screen));
  // Wine hears of the move with the X server's motion event; until then the programs still
  // read the old place.
  WaitUntil([&] {
    POINT at{};
    return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
  }, 5000);
}

void MovePointer(HWND window, POINT client) { MovePointerOnScreen(OnScreen(window, client)); }

// The click lands on whatever window lies on top at that spot. xdotool counts 1 as the left and 3
// as the right button. The call waits for xdotool to finish, not for the program to handle the
// click.
void ClickWithPointer(HWND window, POINT client, bool right) {
  RunHost(XdotoolMove(OnScreen(window, client)) + " click " + (right ? "3" : "1"));
}

std::string UnixPath(const std::wstring& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  // Wine alone exports this function, so it is looked up at run time; elsewhere the result is an
  // empty text, and RunHost then returns no value.
  static auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* unix = toUnix(path.c_str());
  if (!unix) return "";
  std::string result = unix;
  // The function allocates its result on the process heap and leaves freeing it to the caller.
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// The script is put between double quotes and widened byte by byte, so it must be plain ASCII
// without double quotes of its own. True means that the shell was started, not that the script
// succeeded.
bool StartHostShell(const std::string& script) {
  std::wstring line = L"Z:\\bin\\sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
  std::vector<wchar_t> buffer(line.begin(), line.end());
  buffer.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

std::optional<std::string> RunHost(const std::string& command) {
  // Wine hands back no waitable handle for a host process, so the script moves its output
  // into place when done.
  static int serial = 0;
  const std::wstring out = JoinPath(RunDir(), L"host-" + std::to_wstring(++serial) + L".txt");
  const std::string unix = UnixPath(out);
  if (unix.empty() ||
      !StartHostShell(command + " > " + unix + ".part 2>&1; mv " + unix + ".part " + unix) ||
      !WaitForFile(out, 20000)) {
    return std::nullopt;
  }
  std::string text;
  HANDLE file = CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
  }
  DeleteFileW(out.c_str());
  return text;
}

// Ctrl and S as a chord give Ctrl down, S down, S up, Ctrl up; without it Ctrl is released before
// S goes down. Everything goes out in one SendInput call, so other input cannot get in between.
// The keys go to whichever window has the focus.
void SendKeys(const std::vector<WORD>& virtualKeys, bool chord) {
  std::vector<INPUT> inputs;
  if (chord) {
    for (WORD vk : virtualKeys) inputs.push_back(KeyInput(vk, false));
    for (auto it = virtualKeys.rbegin(); it != virtualKeys.rend(); ++it)
      inputs.push_back(KeyInput(*it, true));
  } else {
    for (WORD vk : virtualKeys) {
      inputs.push_back(KeyInput(vk, false));
      inputs.push_back(KeyInput(vk, true));
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the scan field carries the character and the virtual key stays 0, so
    // the text does not depend on the keyboard layout. A character beyond 16 bits goes out as its
    // two surrogates.
    in.ki.wScan = c;
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(in);
    in.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// True means that the message was queued, not that it was handled.
bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(window, message, wParam, lParam) != 0;
}

bool BringToFront(HWND window) {
  ShowWindow(window, SW_SHOW);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return SetForegroundWindow(window) != 0;
}

std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::wstring& subKey,
                                               const std::wstring& name) {
  HKEY key;
  if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  RegistryValue value;
  DWORD size = 0;
  // Asks for the size first and then for the data. A value that exists but is empty comes back
  // with no data, while a missing key or value gives no result.
  LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    value.data.resize(size);
    rc = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    // Fits the data to what the second query reports, in case the value has shrunk. One that has
    // grown in between fails that query and gives no result.
    value.data.resize(size);
  }
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return value;
}

bool DeleteRegistryTree(HKEY root, const std::wstring& subKey) {
  LSTATUS rc = SHDeleteKeyW(root, subKey.c_str());
  // A key that is not there counts as deleted, so a reset works on a fresh registry too.
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// Copies from the screen, so windows lying over the target are in the picture. With no window it
// takes the primary screen. An empty text stands for failure or an empty rectangle.
std::wstring Screenshot(HWND window, const std::wstring& name) {
  RECT r;
  if (window) {
    // Paint what is pending first; the screen holds only what has been painted.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    GetWindowRect(window, &r);
  } else {
    r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return L"";

  // Declared before the other objects, so GDI+ is shut down after they are gone.
  win::GdiplusSession gdiplus;
  if (!gdiplus.Started()) return L"";
  std::wstring path = JoinPath(ScreensDir(), name + L".png");
  win::ClientDC screen(nullptr);
  win::MemoryDC memory(screen);
  win::Bitmap bitmap(CreateCompatibleBitmap(screen, w, h));
  {
    // The inner scope takes the bitmap out of the memory context before the picture is made from
    // it.
    win::Selection keep(memory, bitmap.Get());
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  }
  bool ok = win::SavePng(win::PictureFromBitmap(bitmap.Get()).get(), path);
  return ok ? path : L"";
}

}  // namespace t7::harness
