// The profile files: read a whole file, overwrite an existing one in place, create or
// truncate one, create the profile folder. Failures carry the cause that decides what the
// program does next.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/little_endian.h"

namespace t7 {

enum class FileError {
  None,
  FileNotFound,
  PathNotFound,
  AccessDenied,
  Other,  // sharing violation, I/O error, ...
};

struct FileReadResult {
  FileError error = FileError::None;
  std::vector<uint8_t> data;  // at most the requested number of bytes
};

class ProfileFiles {
 public:
  virtual ~ProfileFiles() = default;
  // Reads up to maxBytes from the start of the file.
  virtual FileReadResult Read(std::u16string_view path, size_t maxBytes) = 0;
  // Opens an existing file for reading and writing without creating it and writes the bytes
  // from its start.
  virtual FileError WriteExisting(std::u16string_view path, Bytes data) = 0;
  // Creates the file, or truncates an existing one, and writes the bytes.
  virtual FileError CreateOrTruncate(std::u16string_view path, Bytes data) = 0;
  // Creates one folder; an existing folder is not an error.
  virtual FileError CreateFolder(std::u16string_view path) = 0;
};

}  // namespace t7
