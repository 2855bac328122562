// The capture tool's own texts. It has no language file: a system whose default language is
// Chinese (PRC, 2052) gets Chinese texts, every other system English ones.
#pragma once

#include <cstdint>
#include <string>

namespace t7::capture {

inline constexpr uint16_t kChineseLanguageId = 0x0804;

struct CaptureTexts {
  std::u16string save;    // the save bar's buttons
  std::u16string cancel;
  std::u16string warningTitle;
  // Parts around a file name or path.
  std::u16string replaceBefore, replaceAfter;  // the file exists: replace it?
  std::u16string writeFailedBefore, writeFailedAfter;
  std::u16string noFileDialog;  // neither file-save dialog could be shown
};

// The texts for the system's default language identifier.
const CaptureTexts& TextsFor(uint16_t systemLanguageId);

std::u16string ReplaceQuestion(const CaptureTexts& texts, const std::u16string& fileName);
std::u16string WriteFailedMessage(const CaptureTexts& texts, const std::u16string& path);

}  // namespace t7::capture
