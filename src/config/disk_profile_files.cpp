/*
 * Reads and writes profile files with the standard library and reduces its failures to a few
 * FileError values. Folders are ruled out before a stream is opened, and a failed open is
 * explained through errno, which MissingCause refines by checking the parent folder. The two write
 * methods differ in how they open the file and share WriteStream for the rest.
 */
#include "config/disk_profile_files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace t7 {

namespace fs = std::filesystem;

namespace {

fs::path NativePath(std::u16string_view path) { return fs::path(std::u16string(path)); }

// A missing file is told from a missing folder by looking at the folder.
FileError MissingCause(const fs::path& path) {
  std::error_code ec;
  fs::path parent = path.parent_path();
  // A bare file name has no parent part and refers to the current folder, so only the file can be
  // missing.
  if (parent.empty() || fs::is_directory(parent, ec)) return FileError::FileNotFound;
  return FileError::PathNotFound;
}

FileError FromErrno(int error, const fs::path& path) {
  switch (error) {
    case ENOENT: return MissingCause(path);
    case ENOTDIR: return FileError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::AccessDenied;
    default: return FileError::Other;
  }
}

FileError WriteStream(std::fstream& out, Bytes data) {
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Flushing pushes buffered bytes out now, so that a write error shows in the stream state tested
  // next.
  out.flush();
  return out ? FileError::None : FileError::Other;
}

}  // namespace

FileReadResult DiskProfileFiles::Read(std::u16string_view path, size_t maxBytes) {
  FileReadResult result;
  const fs::path p = NativePath(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    result.error = FileError::AccessDenied;  // as Windows reports opening a folder as a file
    return result;
  }
  // A successful call does not reset errno, so an old value could be taken for the cause of this
  // failure. If the open fails and leaves it at 0, the result is Other.
  errno = 0;
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    result.error = FromErrno(errno, p);
    return result;
  }
  // At most `maxBytes` are read; a longer file is cut there without an error.
  result.data.resize(maxBytes);
  in.read(reinterpret_cast<char*>(result.data.data()), static_cast<std::streamsize>(maxBytes));
  // Reaching the end early sets only the eof and fail bits, so a file shorter than the buffer is a
  // normal result.
  if (in.bad()) {
    result.data.clear();
    result.error = FileError::Other;
    return result;
  }
  result.data.resize(static_cast<size_t>(in.gcount()));
  return result;
}

FileError DiskProfileFiles::WriteExisting(std::u16string_view path, Bytes data) {
  const fs::path p = NativePath(path);
  std::error_code ec;
  if (!fs::exists(p, ec)) return MissingCause(p);
  if (fs::is_directory(p, ec)) return FileError::AccessDenied;
  errno = 0;
  // Opening for both input and output keeps the old content, so shorter data leaves the tail in
  // place: 10 bytes over a 100-byte file leave the last 90.
  std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);  // never creates
  if (!out) return FromErrno(errno, p);
  return WriteStream(out, data);
}

FileError DiskProfileFiles::CreateOrTruncate(std::u16string_view path, Bytes data) {
  const fs::path p = NativePath(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return FileError::AccessDenied;
  errno = 0;
  std::fstream out(p, std::ios::binary | std::ios::out | std::ios::trunc);
  // This mode creates a missing file, so ENOENT here points to the folder.
  if (!out) return errno == ENOENT ? FileError::PathNotFound : FromErrno(errno, p);
  return WriteStream(out, data);
}

FileError DiskProfileFiles::CreateFolder(std::u16string_view path) {
  const fs::path p = NativePath(path);
  std::error_code ec;
  // create_directory returns false for a folder that already exists; the second test counts that
  // as success.
  if (fs::create_directory(p, ec) || fs::is_directory(p)) return FileError::None;
  if (ec == std::errc::no_such_file_or_directory) return FileError::PathNotFound;
  if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system) {
    return FileError::AccessDenied;
  }
  return FileError::Other;
}

}  // namespace t7
