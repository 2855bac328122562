// Loading and inspecting the resources linked into the running test program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace t7::res_test {

struct Size {
  int width;
  int height;
};

// Size and bit depth of a bitmap resource, or {0, 0} when it does not load.
struct BitmapFacts {
  Size size{0, 0};
  int bits_per_pixel = 0;
};
BitmapFacts LoadBitmapFacts(int id);

// The image sizes listed in an icon resource's directory (empty when it is missing), and
// whether every one of them decodes to an icon of its stated size.
struct IconFacts {
  std::vector<int> sizes;
  bool all_decode = false;
};
IconFacts LoadIconFacts(int id);

// Hot spot and size of a cursor resource; found is false when it does not load.
struct CursorFacts {
  bool found = false;
  bool is_cursor = false;
  POINT hot_spot{-1, -1};
  Size size{0, 0};
};
CursorFacts LoadCursorFacts(int id);

// The raw bytes of a resource of the given type, empty when missing.
std::vector<unsigned char> ResourceBytes(int id, const wchar_t* type);

// What a RIFF WAVE file says about itself; valid is false when it is not one.
struct WaveFacts {
  bool valid = false;
  int format_tag = 0;
  int channels = 0;
  int samples_per_second = 0;
  int bits_per_sample = 0;
  int block_align = 0;
  unsigned data_bytes = 0;
};
WaveFacts ParseWave(const std::vector<unsigned char>& bytes);

// A dialog made from a template: its styles, the client size in pixels against the template
// size mapped through the dialog's own font, and its child controls.
struct ControlFacts {
  int id = 0;
  LONG style = 0;
  LONG ex_style = 0;
  RECT rect{};  // in the dialog's client coordinates
};
struct DialogFacts {
  bool created = false;
  LONG style = 0;
  LONG ex_style = 0;
  Size template_units{0, 0};
  Size client{0, 0};
  Size template_in_pixels{0, 0};
  std::vector<ControlFacts> controls;
  std::vector<RECT> mapped;  // the rectangles asked for, mapped from dialog units to pixels
};
// Child templates get a hidden parent window; the dialog is destroyed before returning.
DialogFacts CreateDialogFacts(int id, bool child, const std::vector<RECT>& units_to_map = {});

// The fixed file version of the program's version resource: major, minor, patch.
std::vector<int> FileVersion();

std::string ManifestText();

// Where the common-controls library the program ends up with lives, in lower case: the
// side-by-side version 6 assembly when the manifest took effect, the system folder otherwise.
std::wstring CommonControlsPath();

inline bool IsCommonControls6(const std::wstring& path) {
  return path.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.") != std::wstring::npos;
}

}  // namespace t7::res_test
