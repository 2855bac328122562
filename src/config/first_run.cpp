#include "config/first_run.h"

#include "config/program_key.h"

namespace t7 {

void EnsureFirstRun(SettingsStore& store) {
  static constexpr uint8_t kFirstRun[4] = {1, 0, 0, 0};
  if (!store.OpenKey(kProgramKey, kKeyAllAccess)) {
    if (store.CreateKey(kProgramKey, kKeyAllAccess)) {
      store.WriteValue(kProgramKey, kFirstRunValue, kValueBinary, kFirstRun);
    }
    return;
  }
  // Only the value's presence and type matter; it carries no meaning.
  auto value = store.ReadValue(kProgramKey, kFirstRunValue);
  if (!value || value->type != kValueBinary) {
    store.WriteValue(kProgramKey, kFirstRunValue, kValueBinary, kFirstRun);
  }
}

}  // namespace t7
