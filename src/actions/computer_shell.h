// What the computer does for a press the mouse reports: play a sound file, open a program,
// file or folder with the shell, start the capture tool.
#pragma once

#include <string>
#include <string_view>

namespace t7 {

class ComputerShell {
 public:
  virtual ~ComputerShell() = default;
  virtual void PlaySoundFile(const std::u16string& path) = 0;
  // Opens the target with its default handler, as the shell's "open" verb does.
  virtual void Open(const std::u16string& target) = 0;
  // Starts the capture tool beside the configurator with these arguments.
  virtual void StartCapture(std::u16string_view arguments) = 0;
};

}  // namespace t7
