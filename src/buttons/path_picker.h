// The file and folder pickers of the assignment menu's advanced items, reached through an
// interface so that the rules that use them run and are tested without windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace t7 {

struct FilePickRequest {
  std::u16string_view defaultExtension;  // with its dot, ".wav"
  std::u16string_view initialName;       // "*.wav"
  std::u16string_view filter;            // pairs of name and pattern separated by '|'
  std::u16string_view startFolder;
};

class PathPicker {
 public:
  virtual ~PathPicker() = default;
  // An open-file dialog without the read-only box; the chosen full path, or nothing.
  virtual std::optional<std::u16string> PickFile(const FilePickRequest& request) = 0;
  // The shell's folder browser; the chosen folder's path, or nothing.
  virtual std::optional<std::u16string> PickFolder() = 0;
};

}  // namespace t7
