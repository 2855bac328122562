#include <string>

#include "capture/capture_command_line.h"
#include "fuzz/exercises.h"

namespace t7::fuzz {

namespace {

// Two bytes a unit, so that the search words and the quote meet the text's own characters.
std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

bool Has(std::u16string_view text, std::u16string_view word) { return text.find(word) != text.npos; }

}  // namespace

bool ExerciseCaptureCommandLine(const uint8_t* data, size_t size) {
  using capture::CaptureMode;
  const std::u16string commandLine = Units(data, size);
  const std::u16string_view arguments = capture::ArgumentText(commandLine);
  // The arguments are the tail of the command line, never text from elsewhere.
  T7_INVARIANT(arguments.size() <= commandLine.size() &&
               commandLine.compare(commandLine.size() - arguments.size(), arguments.size(), arguments) == 0);

  const capture::CaptureRequest request = capture::ParseCaptureArguments(arguments);
  T7_INVARIANT(!arguments.empty() || !request.run);
  if (!request.run) {
    T7_INVARIANT(arguments.empty() || (Has(arguments, u"-t") && !Has(arguments, u"region") &&
                                       !Has(arguments, u"window") && !Has(arguments, u"desktop")));
    return true;
  }
  const int mode = static_cast<int>(request.mode);
  T7_INVARIANT(mode >= 1 && mode <= 3);
  T7_INVARIANT(Has(arguments, u"-t") || request.mode == CaptureMode::Region);
  T7_INVARIANT(request.playSound == Has(arguments, u"-p") && request.copyFlag == Has(arguments, u"-c"));
  return true;
}

}  // namespace t7::fuzz
