// The profile files on Windows, through CreateFileW.
#pragma once

#include "config/profile_files.h"

namespace t7 {

class Win32ProfileFiles final : public ProfileFiles {
 public:
  FileReadResult Read(std::u16string_view path, size_t maxBytes) override;
  FileError WriteExisting(std::u16string_view path, Bytes data) override;
  FileError CreateOrTruncate(std::u16string_view path, Bytes data) override;
  FileError CreateFolder(std::u16string_view path) override;
};

}  // namespace t7
