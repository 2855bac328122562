// The profile files through the C++ library, for the command-line tools and for running the
// core off Windows. Paths are native paths of the host.
#pragma once

#include "config/profile_files.h"

namespace t7 {

class DiskProfileFiles final : public ProfileFiles {
 public:
  FileReadResult Read(std::u16string_view path, size_t maxBytes) override;
  FileError WriteExisting(std::u16string_view path, Bytes data) override;
  FileError CreateOrTruncate(std::u16string_view path, Bytes data) override;
  FileError CreateFolder(std::u16string_view path) override;
};

}  // namespace t7
