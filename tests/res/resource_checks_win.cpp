/*
 * Reads the running program's own resources and turns them into plain structs that tests can
 * compare without holding a handle. Bitmaps, cursors and dialogs are created through Windows and
 * measured, while the icon directory, dialog header, version and manifest are picked out of the
 * raw bytes from ResourceBytes. When a resource does not load, the result keeps its defaults or
 * comes back empty, so callers check that first.
 */
#include "tests/res/resource_checks.h"

#include <commctrl.h>

#include <cstring>
#include <cwctype>

namespace t7::res_test {
namespace {

// A null name gives the module of the program file that started the process, so the resources must
// be linked into that executable.
HINSTANCE Self() { return GetModuleHandleW(nullptr); }

// Little-endian, with no bounds check: callers make sure that at + 4 lies within the bytes. The
// top byte is made unsigned before the shift so that values from 0x80 up do not run into an int's
// sign bit.
unsigned ReadU32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned>(b[at + 3]) << 24);
}

unsigned ReadU16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// TRUE for WM_INITDIALOG lets Windows set the default focus; FALSE for the rest leaves them to the
// standard dialog handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

}  // namespace

BitmapFacts LoadBitmapFacts(int id) {
  BitmapFacts facts;
  // LR_CREATEDIBSECTION keeps the resource's own colour depth instead of converting to the
  // display's, so the bit depth reported is that of the picture.
  auto bitmap = static_cast<HBITMAP>(
      LoadImageW(Self(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return facts;
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) == sizeof info) {
    facts.size = {info.bmWidth, info.bmHeight};
    facts.bits_per_pixel = info.bmBitsPixel;
  }
  DeleteObject(bitmap);
  return facts;
}

// The result is a copy the caller owns. The resource memory belongs to the module and needs no
// release.
std::vector<unsigned char> ResourceBytes(int id, const wchar_t* type) {
  HRSRC found = FindResourceW(Self(), MAKEINTRESOURCEW(id), type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(Self(), found);
  const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
  if (data == nullptr) return {};
  return std::vector<unsigned char>(data, data + SizeofResource(Self(), found));
}

IconFacts LoadIconFacts(int id) {
  IconFacts facts;
  // The group directory: 6-byte header, then 14-byte entries ending in the image's id.
  std::vector<unsigned char> group = ResourceBytes(id, RT_GROUP_ICON);
  if (group.size() < 6) return facts;
  unsigned count = ReadU16(group, 4);
  if (group.size() < 6 + 14 * count) return facts;
  // Starts false for an empty directory, so an icon without images cannot count as decoded; after
  // that a single failure keeps it false.
  facts.all_decode = count > 0;
  for (unsigned i = 0; i < count; ++i) {
    size_t entry = 6 + 14 * i;
    // The width is one byte, which cannot hold 256, so the format stores that size as 0.
    int size = group[entry] == 0 ? 256 : group[entry];
    facts.sizes.push_back(size);
    std::vector<unsigned char> image = ResourceBytes(static_cast<int>(ReadU16(group, entry + 12)), RT_ICON);
    HICON icon = image.empty() ? nullptr
                               : CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()),
                                                          TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
    ICONINFO info{};
    BITMAP colour{};
    // GetIconInfo hands out new bitmaps that must be deleted apart from the icon. The zeroed info
    // lets the clean-up skip them when there was no icon to ask.
    bool ok = icon != nullptr && GetIconInfo(icon, &info) &&
              GetObjectW(info.hbmColor, sizeof colour, &colour) == sizeof colour &&
              colour.bmWidth == size && colour.bmHeight == size;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (icon) DestroyIcon(icon);
    facts.all_decode = facts.all_decode && ok;
  }
  return facts;
}

CursorFacts LoadCursorFacts(int id) {
  CursorFacts facts;
  // LoadCursorW returns a shared cursor, which must not be destroyed; only the bitmaps from
  // GetIconInfo are deleted.
  HCURSOR cursor = LoadCursorW(Self(), MAKEINTRESOURCEW(id));
  if (cursor == nullptr) return facts;
  ICONINFO info{};
  if (GetIconInfo(cursor, &info)) {
    facts.found = true;
    facts.is_cursor = !info.fIcon;
    facts.hot_spot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    BITMAP mask{};
    if (GetObjectW(info.hbmMask, sizeof mask, &mask) == sizeof mask) {
      // Without a colour bitmap the mask holds the AND and XOR halves one above the other.
      facts.size = {mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  return facts;
}

WaveFacts ParseWave(const std::vector<unsigned char>& b) {
  WaveFacts facts;
  // The length check comes first because the later reads need 12 bytes. The RIFF size leaves out
  // its own 8-byte header, so a 104940-byte file must state 104932; trailing or missing bytes make
  // it invalid.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0 ||
      ReadU32(b, 4) + 8 != b.size()) {
    return facts;
  }
  bool have_format = false, have_data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    unsigned length = ReadU32(b, at + 4);
    // A chunk running past the end leaves valid false, even if some fields have been filled in by
    // then.
    if (at + 8 + length > b.size()) return facts;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && length >= 16) {
      facts.format_tag = static_cast<int>(ReadU16(b, at + 8));
      facts.channels = static_cast<int>(ReadU16(b, at + 10));
      facts.samples_per_second = static_cast<int>(ReadU32(b, at + 12));
      facts.block_align = static_cast<int>(ReadU16(b, at + 20));
      facts.bits_per_sample = static_cast<int>(ReadU16(b, at + 22));
      have_format = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      facts.data_bytes = length;
      have_data = true;
    }
    // Chunks are padded to an even length that the size field leaves out: one of 5 bytes takes 8 +
    // 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  facts.valid = have_format && have_data;
  return facts;
}

DialogFacts CreateDialogFacts(int id, bool child, const std::vector<RECT>& units_to_map) {
  DialogFacts facts;
  HWND parent = nullptr;
  if (child) {
    parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 600, nullptr, nullptr, Self(), nullptr);
  }
  // A modeless dialog returns at once, so it can be measured without a message loop.
  HWND dialog = CreateDialogParamW(Self(), MAKEINTRESOURCEW(id), parent, QuietDialogProc, 0);
  if (dialog != nullptr) {
    facts.created = true;
    facts.style = GetWindowLongW(dialog, GWL_STYLE);
    facts.ex_style = GetWindowLongW(dialog, GWL_EXSTYLE);
    RECT client{};
    GetClientRect(dialog, &client);
    facts.client = {client.right, client.bottom};
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      ControlFacts control;
      control.id = GetDlgCtrlID(c);
      control.style = GetWindowLongW(c, GWL_STYLE);
      control.ex_style = GetWindowLongW(c, GWL_EXSTYLE);
      GetWindowRect(c, &control.rect);
      // Converts from screen to client coordinates; the count of 2 treats the rectangle as its two
      // corners.
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.rect), 2);
      facts.controls.push_back(control);
    }
    // The template's own size in dialog units, read from its DLGTEMPLATEEX header.
    std::vector<unsigned char> bytes = ResourceBytes(id, RT_DIALOG);
    // 0xFFFF in the second word marks the extended template, whose width and height sit at bytes
    // 22 and 24. For any other template the sizes stay zero.
    if (bytes.size() >= 26 && ReadU16(bytes, 2) == 0xFFFF) {
      facts.template_units = {static_cast<int>(ReadU16(bytes, 22)), static_cast<int>(ReadU16(bytes, 24))};
      RECT units{0, 0, facts.template_units.width, facts.template_units.height};
      MapDialogRect(dialog, &units);
      facts.template_in_pixels = {units.right, units.bottom};
    }
    // Each rectangle is mapped in a copy, and results keep the order of the input. This needs the
    // live dialog, whose font sets the scale: with base units of 6 by 13, 320 by 200 becomes 480
    // by 325.
    for (RECT r : units_to_map) {
      MapDialogRect(dialog, &r);
      facts.mapped.push_back(r);
    }
    DestroyWindow(dialog);
  }
  if (parent) DestroyWindow(parent);
  return facts;
}

std::vector<int> FileVersion() {
  std::vector<unsigned char> bytes = ResourceBytes(1, RT_VERSION);
  static const unsigned char signature[] = {0xBD, 0x04, 0xEF, 0xFE};
  // Looks for the fixed version block by its signature, in steps of 4 because the block is aligned
  // to 32 bits.
  for (size_t at = 0; at + 16 <= bytes.size(); at += 4) {
    if (std::memcmp(bytes.data() + at, signature, 4) == 0) {
      unsigned ms = ReadU32(bytes, at + 8), ls = ReadU32(bytes, at + 12);
      // Each half of a 32-bit value is one part: 0x00020005 gives 2 and 5. The fourth part, the
      // low half of ls, is dropped.
      return {static_cast<int>(ms >> 16), static_cast<int>(ms & 0xFFFF), static_cast<int>(ls >> 16)};
    }
  }
  return {};
}

std::string ManifestText() {
  std::vector<unsigned char> bytes = ResourceBytes(1, RT_MANIFEST);
  return std::string(bytes.begin(), bytes.end());
}

std::wstring CommonControlsPath() {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  // Loading by name goes through the program's activation context, as its own imports do.
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  if (comctl == nullptr) return {};
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(comctl, path, MAX_PATH);
  FreeLibrary(comctl);
  std::wstring lower(path);
  // IsCommonControls6 searches for lower-case text, so the path must be lowered first.
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  return lower;
}

}  // namespace t7::res_test
