#include "capture/capture_and_save_win.h"

#include <mmsystem.h>

#include <string>

#include "capture/capture_overlay_win.h"
#include "capture/capture_resources.h"
#include "capture/file_save_dialog_win.h"
#include "capture/picture_writer_win.h"
#include "capture/save_format.h"
#include "win/text_win.h"

namespace t7::capture {

namespace {

using win::Utf16;
using win::Wide;

bool PathExists(const std::u16string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring FileNamePart(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void PlayCaptureSound() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!FindResourceW(instance, MAKEINTRESOURCEW(kWaveCaptureSound), L"WAVE")) return;
  PlaySoundW(MAKEINTRESOURCEW(kWaveCaptureSound), instance, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

std::wstring DefaultName() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return Wide(DefaultFileName({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}));
}

}  // namespace

int RunCaptureAndSave(HWND mainWindow, const CaptureRequest& request) {
  int mode = static_cast<int>(request.mode);
  if (mode < 1 || mode > 3) return 0;
  HBITMAP picture = RunCaptureOverlay(mainWindow, mode - 1);
  if (!picture) return 1;
  if (request.playSound) PlayCaptureSound();

  std::wstring name = DefaultName();
  int filter = 1;
  for (;;) {
    auto choice = ShowSaveFileDialog(mainWindow, name, filter);
    if (!choice) {
      DeleteObject(picture);
      return 0;
    }
    // The dialog asked about the name as typed; the extension is added after it, so a file of
    // the final name has not been agreed to yet.
    SaveTarget target = PlanSave(Utf16(choice->path), choice->filterIndex, PathExists);
    std::wstring path = Wide(target.path);
    if (target.askBeforeOverwrite) {
      std::wstring question = FileNamePart(path) + L" already exists.\nDo you want to replace it?";
      if (MessageBoxW(mainWindow, question.c_str(), L"Warning",
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        name = FileNamePart(choice->path);
        filter = choice->filterIndex;
        continue;
      }
    }
    if (!WritePicture(picture, path, *target.format)) {
      std::wstring message = L"The picture could not be saved as\n" + path + L".";
      MessageBoxW(mainWindow, message.c_str(), L"Warning", MB_OK | MB_ICONWARNING);
    }
    break;
  }
  DeleteObject(picture);
  return 1;
}

}  // namespace t7::capture
