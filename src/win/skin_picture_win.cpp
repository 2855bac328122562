#include "win/skin_picture_win.h"

#include <algorithm>
#include <cstdint>

#include "win/scaled_picture_win.h"

namespace t7::win {

namespace {

// Where a byte of the program image lies in the program file, from its section table.
std::optional<LONGLONG> FileOffsetInImage(HMODULE module, const void* address) {
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return std::nullopt;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return std::nullopt;
  const auto rva = static_cast<DWORD>(static_cast<const BYTE*>(address) - base);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (rva >= section->VirtualAddress && rva - section->VirtualAddress < section->SizeOfRawData) {
      return static_cast<LONGLONG>(rva - section->VirtualAddress) + section->PointerToRawData;
    }
  }
  return std::nullopt;
}

// A bitmap resource of 16, 24 or 32 bits without colour table as a DIB section whose pixels
// are read from the program file. Decoding through the mapped image would keep the image's
// pages of the picture in the working set for the rest of the run; read from the file, only
// the page of its header is touched. Null for any other form of bitmap.
HBITMAP ReadBitmapResource(int resource) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(2));
  if (found == nullptr) return nullptr;
  const DWORD resourceSize = SizeofResource(module, found);
  HGLOBAL data = LoadResource(module, found);
  const auto* bytes = static_cast<const BYTE*>(data ? LockResource(data) : nullptr);
  if (bytes == nullptr || resourceSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFO info{};
  CopyMemory(&info.bmiHeader, bytes, sizeof(BITMAPINFOHEADER));
  const BITMAPINFOHEADER& header = info.bmiHeader;
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB ||
      header.biClrUsed != 0 || header.biPlanes != 1 ||
      (header.biBitCount != 16 && header.biBitCount != 24 && header.biBitCount != 32) ||
      header.biWidth <= 0 || header.biHeight == 0) {
    return nullptr;
  }
  const uint64_t stride = (static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
  const uint64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  const uint64_t pixelBytes = stride * rows;
  if (pixelBytes > resourceSize - header.biSize) return nullptr;
  std::optional<LONGLONG> offset = FileOffsetInImage(module, bytes + header.biSize);
  if (!offset) return nullptr;

  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  void* bits = nullptr;
  Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  LARGE_INTEGER at;
  at.QuadPart = *offset;
  DWORD read = 0;
  const bool ok = bitmap && bits && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                  ReadFile(file, bits, static_cast<DWORD>(pixelBytes), &read, nullptr) &&
                  read == pixelBytes;
  CloseHandle(file);
  return ok ? bitmap.Release() : nullptr;
}

}  // namespace

SIZE BitmapResourceSize(int resource) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(2));
  if (found == nullptr || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER)) {
    return {0, 0};
  }
  HGLOBAL data = LoadResource(module, found);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (bytes == nullptr) return {0, 0};
  // A bitmap resource is a packed DIB: its info header comes first. Only the header's page of
  // the program image is touched, the pixels stay where they are.
  BITMAPINFOHEADER header;
  CopyMemory(&header, bytes, sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return {0, 0};
  return {header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight};
}

SkinPicture::SkinPicture(int resource, std::optional<COLORREF> plain, SIZE plainSize)
    : resource_(resource), plain_(plain) {
  size96_ = BitmapResourceSize(resource);
  if (!Exists() && plain_) size96_ = plainSize;
}

void SkinPicture::SetScale(DpiScale scale) {
  if (scale == scale_) return;
  scale_ = scale;
  Release();
}

HBITMAP SkinPicture::Decode() const {
  if (!scale_.IsDesign()) {
    if (Bitmap scaled = LoadScaledPicture(resource_, scale_)) return scaled.Release();
  }
  HBITMAP decoded = ReadBitmapResource(resource_);
  if (decoded == nullptr) {
    decoded = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource_),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  }
  if (decoded == nullptr || scale_.IsDesign()) return decoded;
  // No picture for this scale: the 96-DPI one stretched, so that every place is still covered.
  Bitmap design(decoded);
  const SIZE size = Size();
  ClientDC screen(nullptr);
  Bitmap stretched(CreateCompatibleBitmap(screen, size.cx, size.cy));
  MemoryDC from(screen);
  MemoryDC to(screen);
  Selection keepFrom(from, design.Get());
  Selection keepTo(to, stretched.Get());
  SetStretchBltMode(to, HALFTONE);
  StretchBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, size96_.cx, size96_.cy, SRCCOPY);
  return stretched.Release();
}

HBITMAP SkinPicture::Get() const {
  if (bitmap_ || !Exists()) return bitmap_.Get();
  bitmap_.Reset(Decode());
  if (!bitmap_ && plain_) {
    const SIZE size = Size();
    ClientDC screen(nullptr);
    Bitmap plain(CreateCompatibleBitmap(screen, size.cx, size.cy));
    MemoryDC dc(screen);
    Selection keep(dc, plain.Get());
    RECT all = {0, 0, size.cx, size.cy};
    Brush brush(CreateSolidBrush(*plain_));
    FillRect(dc, &all, brush.Get());
    bitmap_ = std::move(plain);
  }
  return bitmap_.Get();
}

void DrawPictureArea(HDC target, HBITMAP source, int x, int y, int width, int height) {
  MemoryDC from(target);
  if (source == nullptr) {
    // Nothing to show: what a memory DC holds before anything is selected into it.
    BitBlt(target, 0, 0, width, height, from, 0, 0, SRCCOPY);
    return;
  }
  SIZE size = BitmapSize(source, {0, 0});
  if (x < 0 || y < 0 || x + width > size.cx || y + height > size.cy) {
    PatBlt(target, 0, 0, width, height, BLACKNESS);
  }
  Selection keep(from, source);
  BitBlt(target, 0, 0, width, height, from, x, y, SRCCOPY);
}

Picture CloneArea(const PictureArea& piece) {
  if (!piece.picture) return nullptr;
  HBITMAP source = piece.picture->Get();
  if (source == nullptr) return nullptr;
  Gdiplus::Bitmap wrapped(source, nullptr);
  if (wrapped.GetLastStatus() != Gdiplus::Ok) return nullptr;
  const RECT area = piece.Scaled();
  return CloneArea(&wrapped, area.left, area.top, area.right - area.left, area.bottom - area.top);
}

SIZE PictureFileSize(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {0, 0};
  BYTE head[26] = {};
  DWORD read = 0;
  const bool got = ReadFile(file, head, sizeof(head), &read, nullptr) && read == sizeof(head);
  CloseHandle(file);
  static constexpr BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (got && std::equal(kSignature, kSignature + 8, head) && head[12] == 'I' && head[13] == 'H' &&
      head[14] == 'D' && head[15] == 'R') {
    // The header chunk comes first: width and height, four bytes each, most significant first.
    auto field = [&](int at) {
      return static_cast<LONG>((static_cast<uint32_t>(head[at]) << 24) |
                               (static_cast<uint32_t>(head[at + 1]) << 16) |
                               (static_cast<uint32_t>(head[at + 2]) << 8) | head[at + 3]);
    };
    return {field(16), field(20)};
  }
  if (got && head[0] == 'B' && head[1] == 'M') {
    // A bitmap file: its info header follows the 14-byte file header, width and height
    // little-endian (a negative height is a top-down picture).
    auto field = [&](int at) {
      return static_cast<LONG>(static_cast<uint32_t>(head[at]) | (static_cast<uint32_t>(head[at + 1]) << 8) |
                               (static_cast<uint32_t>(head[at + 2]) << 16) |
                               (static_cast<uint32_t>(head[at + 3]) << 24));
    };
    const LONG width = field(18), height = field(22);
    if (width > 0 && height != 0) return {width, height < 0 ? -height : height};
  }
  if (Picture picture = LoadPicture(path)) {
    return {static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())};
  }
  return {0, 0};
}

}  // namespace t7::win
