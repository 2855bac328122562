/*
 * Reads a whole file through C stdio, with the path given as UTF-8 and the cause of a failure
 * taken from errno.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/utf.h"
#include "text/file_bytes.h"

namespace t7 {

bool ReadFileBytes(const std::u16string& path, std::string& bytes, std::u16string& error) {
  bytes.clear();
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(ToUtf8(path).c_str(), "rb"), &std::fclose);
  if (!file) {
    error = FromUtf8(std::strerror(errno));
    return false;
  }
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  // fread returns 0 at the end and on an error alike; ferror tells them apart.
  if (std::ferror(file.get())) {
    error = FromUtf8(std::strerror(errno));
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace t7
