// Reading a whole file into memory, with the system's message when it cannot be read.
#pragma once

#include <string>

namespace t7 {

// False if the file cannot be opened or read; error then holds the first line of the
// system's message for the cause.
bool ReadFileBytes(const std::u16string& path, std::string& bytes, std::u16string& error);

}  // namespace t7
