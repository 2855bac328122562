/*
 * Cuts the program's own name off a command line and turns the remaining text into a capture
 * request; ParseCaptureArguments needs the text ArgumentText returns, since keywords are matched
 * anywhere in it.
 */
#include "capture/capture_command_line.h"

namespace t7::capture {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

bool Contains(std::u16string_view text, std::u16string_view word) {
  return text.find(word) != std::u16string_view::npos;
}

}  // namespace

std::u16string_view ArgumentText(std::u16string_view commandLine) {
  size_t i = 0;
  if (!commandLine.empty() && commandLine[0] == u'"') {
    size_t close = commandLine.find(u'"', 1);
    // An unclosed quote makes the whole line the name, which leaves empty arguments and so a
    // request that does not run.
    i = close == std::u16string_view::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
  }
  while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
  return commandLine.substr(i);
}

CaptureRequest ParseCaptureArguments(std::u16string_view arguments) {
  CaptureRequest request;
  if (arguments.empty()) return request;
  if (Contains(arguments, u"-t")) {
    if (Contains(arguments, u"region")) {
      request.mode = CaptureMode::Region;
    } else if (Contains(arguments, u"window")) {
      request.mode = CaptureMode::Window;
    } else if (Contains(arguments, u"desktop")) {
      request.mode = CaptureMode::Desktop;
    } else {
      // run is still false here, and the sound and copy flags stay unread.
      return request;
    }
  }
  request.playSound = Contains(arguments, u"-p");
  request.copyFlag = Contains(arguments, u"-c");
  request.run = true;
  return request;
}

}  // namespace t7::capture
