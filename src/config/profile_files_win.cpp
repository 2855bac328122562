/*
 * Does the profile file operations with Win32 calls and turns their error codes into FileError
 * causes. Both write operations share one open-and-write path and differ in the access and
 * creation disposition they pass, which decides whether old content survives. A failed open
 * reports its specific cause, while a failure during reading or writing becomes FileError::Other.
 */
#include <windows.h>

#include "config/win32_profile_files.h"
#include "win/text_win.h"

namespace t7 {

namespace {

using win::Wide;

// Must run before another Win32 call replaces the thread's last error.
FileError LastFileError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND: return FileError::FileNotFound;
    case ERROR_PATH_NOT_FOUND: return FileError::PathNotFound;
    case ERROR_ACCESS_DENIED: return FileError::AccessDenied;
    default: return FileError::Other;
  }
}

// Sole owner of a handle, closing it on every way out of the scope; a copy would close it twice.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : h_(h) {}
  ~FileHandle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

FileError WriteAll(HANDLE h, Bytes data) {
  size_t done = 0;
  while (done < data.size()) {
    DWORD written = 0;
    DWORD chunk = static_cast<DWORD>(data.size() - done);
    // A successful call that wrote nothing counts as a failure, since the loop would otherwise
    // never advance.
    if (!WriteFile(h, data.data() + done, chunk, &written, nullptr) || written == 0) {
      return FileError::Other;
    }
    done += written;
  }
  return FileError::None;
}

FileError OpenAndWrite(std::u16string_view path, DWORD access, DWORD disposition, Bytes data) {
  // FILE_SHARE_READ lets others read the file meanwhile but not open it for writing.
  FileHandle file(CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return LastFileError();
  return WriteAll(file.get(), data);
}

}  // namespace

FileReadResult Win32ProfileFiles::Read(std::u16string_view path, size_t maxBytes) {
  FileReadResult result;
  FileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) {
    result.error = LastFileError();
    return result;
  }
  // The buffer starts at the full maxBytes and is cut to what arrived, so a shorter file is no
  // error.
  result.data.resize(maxBytes);
  size_t done = 0;
  while (done < maxBytes) {
    DWORD got = 0;
    if (!ReadFile(file.get(), result.data.data() + done, static_cast<DWORD>(maxBytes - done), &got,
                  nullptr)) {
      result.error = FileError::Other;
      break;
    }
    if (got == 0) break;  // end of file
    done += got;
  }
  result.data.resize(done);
  // Bytes read before a failure are dropped, so an error never comes with partial content.
  if (result.error != FileError::None) result.data.clear();
  return result;
}

FileError Win32ProfileFiles::WriteExisting(std::u16string_view path, Bytes data) {
  // OPEN_EXISTING keeps the old length, so bytes past the written data stay.
  return OpenAndWrite(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, data);
}

FileError Win32ProfileFiles::CreateOrTruncate(std::u16string_view path, Bytes data) {
  return OpenAndWrite(path, GENERIC_WRITE, CREATE_ALWAYS, data);
}

FileError Win32ProfileFiles::CreateFolder(std::u16string_view path) {
  if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return FileError::None;
  if (GetLastError() == ERROR_ALREADY_EXISTS) return FileError::None;
  return LastFileError();
}

}  // namespace t7
