/*
 * Supplies the tool's messages in one of two languages and joins them with a file name or path.
 * Callers pick a set with TextsFor and hand it to the two message builders.
 */
#include "capture/capture_texts.h"

namespace t7::capture {

// Both sets are built on the first call and live until the process exits, so the returned
// reference stays valid.
const CaptureTexts& TextsFor(uint16_t systemLanguageId) {
  static const CaptureTexts english{
      u"Save",
      u"Cancel",
      u"Warning",
      u"",
      u" already exists.\nDo you want to replace it?",
      u"The picture could not be saved as\n",
      u".",
      u"No file dialog could be opened, so the picture could not be saved.",
  };
  static const CaptureTexts chinese{
      u"\u4fdd\u5b58",                                          // 保存
      u"\u53d6\u6d88",                                          // 取消
      u"\u8b66\u544a",                                          // 警告
      u"",
      u" \u5df2\u5b58\u5728\u3002\n\u8981\u66ff\u6362\u5b83\u5417\uff1f",  // 已存在。要替换它吗？
      u"\u65e0\u6cd5\u5c06\u56fe\u7247\u4fdd\u5b58\u4e3a\n",     // 无法将图片保存为
      u"\u3002",                                                // 。
      u"\u65e0\u6cd5\u6253\u5f00\u6587\u4ef6\u5bf9\u8bdd\u6846\uff0c\u56fe\u7247\u672a\u80fd\u4fdd\u5b58\u3002",
      // 无法打开文件对话框，图片未能保存。
  };
  // Only the exact identifier matches: 0x0404, Chinese for Taiwan, gets English.
  return systemLanguageId == kChineseLanguageId ? chinese : english;
}

std::u16string ReplaceQuestion(const CaptureTexts& texts, const std::u16string& fileName) {
  return texts.replaceBefore + fileName + texts.replaceAfter;
}

// In English, C:\a.png gives "The picture could not be saved as", a line break, then "C:\a.png.".
std::u16string WriteFailedMessage(const CaptureTexts& texts, const std::u16string& path) {
  return texts.writeFailedBefore + path + texts.writeFailedAfter;
}

}  // namespace t7::capture
