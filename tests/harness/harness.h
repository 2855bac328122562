// End-to-end harness for the Windows tests: starts the shipped programs in the Wine prefix and
// looks at and drives their windows. Every wait is bounded and polls an observable condition.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace t7::harness {

// Folders of the build, found from the running test binary (build/win32/bin).
std::wstring BinDir();
std::wstring ScreensDir();      // build/screens, created on first use
// The folder this test process keeps its copies in, build/test-run/<binary>-<process id>,
// made empty on first use and removed when the process ends.
std::wstring RunDir();
// The programs as the build ships them, copied into RunDir() on first use. Tests start the
// programs from these copies and write their profiles there: the build's own folders stay as
// they were built, ready for the demo and the package.
std::wstring DistDir();         // a copy of build/win32/dist
std::wstring DistVirtualDir();  // a copy of build/win32/dist-virtual

// Copies the folder `from` with everything in it into `to` (made when missing), leaving out
// `from`'s Profile folder, which holds a user's settings and is not part of the programs.
// False when anything could not be copied.
bool CopyTree(const std::wstring& from, const std::wstring& to);
// Removes the folder and everything in it; true when it is gone (or never was).
bool RemoveTree(const std::wstring& dir);

// Polls `done` every `pollMs` until it is true or `timeoutMs` passed; returns its last value.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs = 20);

// A started program; terminated when the object goes away unless it already ended.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  // Starts `program` with the argument text `arguments` (without the program name), in
  // `workDir` (the program's own folder when empty).
  bool Start(const std::wstring& program, const std::wstring& arguments = L"",
             const std::wstring& workDir = L"");
  bool Running() const;
  // Waits for the end; the exit code, or nullopt on time-out.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs);
  void Terminate();
  // Lets the program run on after this object goes away.
  void Release();
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }

 private:
  PROCESS_INFORMATION info_{};
};

// Runs a console program to its end (bounded) and collects what it printed on stdout and
// stderr; a program still running after `timeoutMs` is ended, and exitCode is then 259
// (STILL_ACTIVE).
struct CapturedRun {
  DWORD exitCode = 0;
  std::string out;
};
CapturedRun RunCaptured(const std::wstring& program, const std::wstring& arguments,
                        DWORD timeoutMs = 20000);

// A top-level window whose title is exactly `title`; with `visibleOnly`, only a shown one.
HWND FindTopLevel(const std::wstring& title, bool visibleOnly = false,
                  DWORD processId = 0);
HWND WaitForWindow(const std::wstring& title, DWORD timeoutMs, bool visibleOnly = false,
                   DWORD processId = 0);
bool WaitForWindowGone(const std::wstring& title, DWORD timeoutMs);

struct Placement {
  RECT rect{};           // screen coordinates
  bool visible = false;  // WS_VISIBLE
  bool minimised = false;
  LONG style = 0;
  LONG exStyle = 0;
  bool toolWindow() const { return (exStyle & WS_EX_TOOLWINDOW) != 0; }
  bool appWindow() const { return (exStyle & WS_EX_APPWINDOW) != 0; }
};
Placement ReadPlacement(HWND window);

// The deepest enabled, visible child of `window` under the client point (or `window` itself).
HWND ChildAt(HWND window, POINT client);
// The first descendant of `root` with the control number, or nullptr.
HWND FindControl(HWND root, int id);

// Clicks at a client point of `window` by posting button messages to the control under it
// (no pointer movement, so it works without a window manager and without the focus).
void Click(HWND window, POINT client, bool right = false);
// Moves the pointer there on the X server and clicks, as a user's mouse would (xdotool), so
// that Wine learns of the move and the click in the order they happened. Moving it from the
// test's own process instead makes Wine warp the X pointer, whose late motion events can put
// the pointer back where it was.
void ClickWithPointer(HWND window, POINT client, bool right = false);
void MovePointer(HWND window, POINT client);
void MovePointerOnScreen(POINT screen);

// The Unix path of a file of the prefix, as the host's tools see it; empty outside Wine.
std::string UnixPath(const std::wstring& path);
// Runs a command of the host through its shell, without waiting.
bool StartHostShell(const std::string& script);
// Runs a command of the host through its shell and returns what it printed (stdout and
// stderr), or nothing when it could not start or did not finish within 20 s.
std::optional<std::string> RunHost(const std::string& command);

// Presses and releases the keys in order through the input system (the target window needs
// the focus); modifiers are held while the following keys go down when `chord` is set.
void SendKeys(const std::vector<WORD>& virtualKeys, bool chord = false);
void TypeText(const std::wstring& text);

bool Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Shows the window, raises it over the others and makes it the foreground one (Wine's
// SetForegroundWindow alone leaves a window below those that lie over it).
bool BringToFront(HWND window);

struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};
std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::wstring& subKey,
                                               const std::wstring& name);
bool DeleteRegistryTree(HKEY root, const std::wstring& subKey);

// Saves a PNG of the window's screen rectangle (the whole screen for nullptr) as
// ScreensDir()/name.png; returns the full path, or empty on failure.
std::wstring Screenshot(HWND window, const std::wstring& name);

std::wstring JoinPath(const std::wstring& dir, const std::wstring& name);
bool FileExists(const std::wstring& path);
bool WaitForFile(const std::wstring& path, DWORD timeoutMs);

}  // namespace t7::harness
