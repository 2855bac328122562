/*
 * Carries out the shell actions through Windows calls and finds the name of the program in the
 * foreground. The actions report no result, so a sound, target or tool that fails to start goes
 * unnoticed by the caller. The name lookup tries the process's module list first, then its image
 * path, and falls back to a fixed placeholder.
 */
#include "actions/computer_shell_win.h"

#include <windows.h>
#include <mmsystem.h>
#include <psapi.h>
#include <shellapi.h>

#include <vector>

#include "actions/auto_switch.h"
#include "win/system_library_win.h"

namespace t7 {

namespace {
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
}  // namespace

void WindowsShell::PlaySoundFile(const std::u16string& path) {
  using PlaySoundFn = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
  // The sound library plays on after the call (asynchronously), so it is kept once loaded.
  if (auto play = win::SystemLibrary::Kept<PlaySoundFn>(L"winmm.dll", "PlaySoundW")) {
    play(W(path), nullptr, SND_FILENAME | SND_ASYNC);
  }
}

void WindowsShell::Open(const std::u16string& target) {
  ShellExecuteW(nullptr, L"open", W(target), nullptr, nullptr, SW_SHOWNORMAL);
}

void WindowsShell::StartCapture(std::u16string_view arguments) {
  std::wstring program = folder_ + L"Capturo.exe";
  // The quotes keep a folder with spaces, such as "C:\My Tools\", from splitting the program's own
  // argument.
  std::wstring commandLine = L"\"" + program + L"\" " +
                             std::wstring(arguments.begin(), arguments.end());
  // CreateProcessW may write into its command line, so it gets a mutable copy; the range copy
  // leaves out the terminator, which is added by hand.
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder_.empty() ? nullptr : folder_.c_str(), &si, &pi)) {
    // Closing the handles does not end the tool; it runs on by itself and is not waited for.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

std::u16string ImageBaseNameOfProcess(unsigned long processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return u"";
  wchar_t path[MAX_PATH];
  DWORD size = MAX_PATH;
  std::u16string name;
  // On input size is the buffer's capacity, on success the path's length without the terminator. A
  // path that does not fit makes the call fail and the name stay empty.
  if (QueryFullProcessImageNameW(process, 0, path, &size) && size > 0) {
    name = FileNameOf(std::u16string(reinterpret_cast<const char16_t*>(path), size));
  }
  CloseHandle(process);
  return name;
}

std::u16string GetForegroundProgramName() {
  DWORD pid = 0;
  HWND foreground = GetForegroundWindow();
  if (!foreground || !GetWindowThreadProcessId(foreground, &pid)) return kUnknownProgram;
  std::u16string name;
  if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid)) {
    HMODULE first = nullptr;
    DWORD needed = 0;
    // Room for one handle is enough: the first module listed is the program's own executable.
    if (EnumProcessModules(process, &first, sizeof(first), &needed) && first) {
      wchar_t base[260];
      DWORD n = GetModuleBaseNameW(process, first, base, 260);
      if (n > 0) name.assign(reinterpret_cast<const char16_t*>(base), n);
    }
    CloseHandle(process);
  }
  // A 64-bit program seen from this 32-bit one, or an elevated one, lists no modules (or
  // cannot be opened with those rights); the image name needs only limited query rights.
  if (name.empty()) name = ImageBaseNameOfProcess(pid);
  return name.empty() ? std::u16string(kUnknownProgram) : name;
}

}  // namespace t7
