#include "capture/capture_and_save_win.h"

#include <mmsystem.h>

#include <string>

#include "capture/capture_overlay_win.h"
#include "capture/capture_resources.h"
#include "capture/capture_texts.h"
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

  const CaptureTexts& texts = TextsFor(GetSystemDefaultLangID());
  const std::wstring title = Wide(texts.warningTitle);
  SaveDialogRequest ask{L"", DefaultName(), 1};
  int result = 1;
  for (;;) {
    SaveDialogResult answer = ShowSaveFileDialog(mainWindow, ask);
    if (answer.outcome == DialogOutcome::Cancelled) {
      result = 0;
      break;
    }
    if (answer.outcome == DialogOutcome::Failed) {
      // Not the user's choice: the picture is not dropped without a word.
      MessageBoxW(mainWindow, Wide(texts.noFileDialog).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
      result = 0;
      break;
    }
    const SaveChoice& choice = answer.choice;
    // The dialog asked about the name as typed; the extension is added after it, so a file of
    // the final name has not been agreed to yet.
    SaveTarget target = PlanSave(Utf16(choice.path), choice.filterIndex, PathExists);
    std::wstring path = Wide(target.path);
    if (target.askBeforeOverwrite) {
      std::wstring question = Wide(ReplaceQuestion(texts, Utf16(FileNameOf(path))));
      if (MessageBoxW(mainWindow, question.c_str(), title.c_str(),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        // Back to the dialog where the user was, with what was typed.
        ask = {FolderOf(choice.path), FileNameOf(choice.path), choice.filterIndex};
        continue;
      }
    }
    if (!WritePicture(picture, path, *target.format)) {
      std::wstring message = Wide(WriteFailedMessage(texts, Utf16(path)));
      MessageBoxW(mainWindow, message.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
    }
    break;
  }
  DeleteObject(picture);
  return result;
}

}  // namespace t7::capture
