// The picture formats of the file-save dialog, the default file name and the final path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace t7::capture {

struct SaveFormat {
  std::u16string_view extension;  // always appended to the name the dialog returns
  std::u16string_view mimeType;   // of the GDI+ encoder
  int32_t jpegQuality;            // 0: no encoder parameters
  // At most 256 colours: the picture is reduced to a palette before it is encoded.
  bool indexedColours;
};

// By the 1-based filter index of the dialog; any other index gives PNG.
const SaveFormat& SaveFormatForFilter(int filterIndex);

// The dialog's filter string, pairs of name and pattern separated by '|'.
inline constexpr std::u16string_view kSaveFilter =
    u"PNG Format (*.png)|*.png |JPEG Format (*.jpg)|*.jpg |BMP Format (*.bmp)|*.bmp |"
    u"GIF Format (*.gif)|*.gif ||";

struct FileFilter {
  std::u16string name;
  std::u16string pattern;
};
// The filter string as (name, pattern) pairs, in order.
std::vector<FileFilter> SplitFilterString(std::u16string_view filter);

struct UtcTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// "Image" + year, month, day, minute, second: the hour is not part of the name.
std::u16string DefaultFileName(const UtcTime& now);

struct SaveTarget {
  std::u16string path;  // what is written
  const SaveFormat* format = nullptr;
  // The file exists and is not the name the dialog asked about, so nobody has agreed yet to
  // replace it.
  bool askBeforeOverwrite = false;
};
// The dialog confirmed `dialogPath` (asking about it if it existed); the extension of the
// chosen filter is appended to it whatever it already ends with.
SaveTarget PlanSave(std::u16string_view dialogPath, int filterIndex,
                    const std::function<bool(const std::u16string&)>& fileExists);

}  // namespace t7::capture
