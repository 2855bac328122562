/*
 * Reads a file in pieces of up to 65536 bytes through the Win32 file calls and turns the last
 * error into one line of text when a call fails.
 */
#include <windows.h>

#include "text/file_bytes.h"

namespace t7 {

namespace {

std::u16string LastErrorLine() {
  // Fetched first, because later calls may replace it.
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in message, hence
  // the cast and the LocalFree below.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::u16string line;
  for (DWORD i = 0; i < length && message[i] != L'\r' && message[i] != L'\n'; ++i)
    line.push_back(static_cast<char16_t>(message[i]));
  if (message) LocalFree(message);
  // Without a system message, code 5 gives "Error 5".
  if (line.empty()) {
    const std::string number = "Error " + std::to_string(code);
    line.assign(number.begin(), number.end());
  }
  return line;
}

}  // namespace

bool ReadFileBytes(const std::u16string& path, std::string& bytes, std::u16string& error) {
  bytes.clear();
  const std::wstring widePath(path.begin(), path.end());
  HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastErrorLine();
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      // The message is taken before CloseHandle can change the last error.
      error = LastErrorLine();
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace t7
