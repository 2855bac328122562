/*
 * Decides what a confirmed save dialog leads to: the format from the filter index, the path with
 * that format's extension, and whether to ask before replacing a file. It also splits the filter
 * string and builds the default name.
 */
#include "capture/save_format.h"

#include <cstdio>

namespace t7::capture {

namespace {

// The order must match the pairs in kSaveFilter, because the filter index selects the row: 1 is
// PNG and 4 is GIF.
constexpr SaveFormat kFormats[] = {
    {u".png", u"image/png", 0, false},
    {u".jpg", u"image/jpeg", 80, false},
    {u".bmp", u"image/bmp", 0, false},
    {u".gif", u"image/gif", 0, true},
};

}  // namespace

const SaveFormat& SaveFormatForFilter(int filterIndex) {
  if (filterIndex < 1 || filterIndex > 4) return kFormats[0];
  return kFormats[filterIndex - 1];
}

std::vector<FileFilter> SplitFilterString(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    // Only text that ends in a bar becomes a part, so an unterminated last piece is dropped.
    size_t bar = filter.find(u'|', start);
    if (bar == std::u16string_view::npos) break;
    parts.emplace_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilter> filters;
  for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2)
    filters.push_back({parts[i], parts[i + 1]});
  return filters;
}

std::u16string DefaultFileName(const UtcTime& now) {
  char text[64];
  // Fields are zero-padded: minute 7 and second 9 end the name in 0709.
  std::snprintf(text, sizeof text, "Image%04d%02d%02d%02d%02d", now.year, now.month, now.day,
                now.minute, now.second);
  std::string narrow(text);
  return std::u16string(narrow.begin(), narrow.end());
}

SaveTarget PlanSave(std::u16string_view dialogPath, int filterIndex,
                    const std::function<bool(const std::u16string&)>& fileExists) {
  SaveTarget target;
  target.format = &SaveFormatForFilter(filterIndex);
  // "photo.png" saved with filter 2 becomes "photo.png.jpg".
  target.path = std::u16string(dialogPath) + std::u16string(target.format->extension);
  target.askBeforeOverwrite = target.path != dialogPath && fileExists(target.path);
  return target;
}

}  // namespace t7::capture
