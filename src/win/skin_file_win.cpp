/*
 * Chooses and loads the file of a skin picture for a scale. Above or below 96 DPI, the 96-DPI file
 * fixes the size and the twin supplies only the pixels, so a twin of unexpected dimensions cannot
 * change the layout.
 */
#include "win/skin_file_win.h"

#include "win/skin_picture_win.h"

namespace t7::win {

std::wstring SkinFile200Path(const std::wstring& path96) {
  const size_t name = path96.find_last_of(L"\\/");
  // Without a folder name to extend the result is empty, which makes SkinFileForScale keep the
  // 96-DPI path.
  if (name == std::wstring::npos || name == 0) return std::wstring();
  return path96.substr(0, name) + L"200" + path96.substr(name);
}

namespace {

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring SkinFileForScale(const std::wstring& path96, DpiScale scale) {
  if (scale.IsDesign()) return path96;
  std::wstring path200 = SkinFile200Path(path96);
  return !path200.empty() && FileExists(path200) ? path200 : path96;
}

Picture LoadSkinFile(const std::wstring& path96, DpiScale scale) {
  if (scale.IsDesign()) return LoadPicture(path96);
  const SIZE size96 = PictureFileSize(path96);
  if (size96.cx <= 0 || size96.cy <= 0) return nullptr;
  Picture source = LoadPicture(SkinFileForScale(path96, scale));
  // Covers a twin that exists but cannot be decoded.
  if (!source) source = LoadPicture(path96);
  return ResamplePicture(source.get(), scale.Size(size96));
}

}  // namespace t7::win
