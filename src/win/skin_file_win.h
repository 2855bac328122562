// The skin files the configurator reads from the skins folder beside it (skins\Icon\Slider.png,
// skins\Menu\MenuNor.BMP, ...), at a window's scale. Each folder has a twin that holds the same
// files drawn at 200 % (skins\Icon200\Slider.png); a window above 96 DPI takes the twin's file
// resampled to the 96-DPI file's size mapped by its scale, so only the picture of the scale in
// use is decoded.
#pragma once

#include <string>

#include "win/dpi_win.h"
#include "win/gdiplus_win.h"

namespace t7::win {

// The 200 % twin of a skin file: "<dir>\<folder>200\<name>" for "<dir>\<folder>\<name>".
std::wstring SkinFile200Path(const std::wstring& path96);

// The file to read at `scale`: the 96-DPI file at 96 DPI, else the 200 % twin when it exists,
// else the 96-DPI file.
std::wstring SkinFileForScale(const std::wstring& path96, DpiScale scale);

// The skin file `path96` (96-DPI pixels) at `scale`, 32-bit ARGB: the file itself at 96 DPI;
// above, the 96-DPI file's size mapped by the scale, drawn from the 200 % twin (pixel for pixel
// at 192 DPI, resampled with a high-quality bicubic filter at any other scale), or from the
// 96-DPI file stretched when there is no twin. Null when the 96-DPI file cannot be read.
Picture LoadSkinFile(const std::wstring& path96, DpiScale scale);

}  // namespace t7::win
