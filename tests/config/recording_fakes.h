// Prompts, main window and upload that record what the profile handling asks of them.
#pragma once

#include <string>
#include <vector>

#include "config/profile_window.h"
#include "config/prompts.h"

namespace t7::test {

struct Message {
  OwnerWindow owner;
  std::u16string title, text;
  bool operator==(const Message&) const = default;
};

class RecordingPrompts final : public Prompts {
 public:
  void ShowMessage(OwnerWindow owner, std::u16string_view title, std::u16string_view text) override {
    messages.push_back({owner, std::u16string(title), std::u16string(text)});
  }
  bool ShowInformation(OwnerWindow, std::u16string_view, bool) override { return true; }
  std::vector<Message> messages;
};

// Records every call on the main window and on the upload, in order.
class RecordingWindow final : public ProfileWindow, public ProfileUpload {
 public:
  OwnerWindow Owner() const override { return this; }
  void MarkActiveProfile(size_t index) override { calls.push_back("mark " + std::to_string(index)); }
  void ShowAutoSwitchToggle(bool on) override { calls.push_back(on ? "toggle on" : "toggle off"); }
  void ShowAutoSwitchProgram(std::u16string_view name, bool visible) override {
    calls.push_back("program " + std::string(name.begin(), name.end()) + (visible ? " shown" : " hidden"));
  }
  void Refresh() override { calls.push_back("refresh"); }
  void ApplyProfile(bool withProgressWindow) override {
    calls.push_back(withProgressWindow ? "apply with progress" : "apply");
  }
  std::vector<std::string> calls;
};

}  // namespace t7::test
