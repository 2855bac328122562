// The shell actions of the configurator on Windows.
#pragma once

#include <string>

#include "actions/computer_shell.h"

namespace t7 {

class WindowsShell final : public ComputerShell {
 public:
  // programFolder: the configurator's own folder, ending with a backslash.
  explicit WindowsShell(std::wstring programFolder) : folder_(std::move(programFolder)) {}
  void PlaySoundFile(const std::u16string& path) override;
  void Open(const std::u16string& target) override;
  // Starts the capture tool by its full, quoted path in the program folder (never through
  // the search path) with the folder as its working directory.
  void StartCapture(std::u16string_view arguments) override;

 private:
  std::wstring folder_;
};

// Base name of the main module of the process owning the foreground window, or else of its
// image file; "Unknow" when neither can be read.
std::u16string GetForegroundProgramName();

// The file name of a process's image, read with limited query rights; empty when the process
// cannot be opened.
std::u16string ImageBaseNameOfProcess(unsigned long processId);

}  // namespace t7
