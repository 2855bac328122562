// Writes the active profile into the mouse: the button map (with the macros it refers to),
// colour, lighting effect, DPI table and report rate, then the pointer settings of the
// computer, then stores the profile table and the profile.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/pacer.h"
#include "device/device_commands.h"
#include "device/driver_channel.h"
#include "device/pointer_settings.h"
#include "device/presence.h"

namespace t7 {

// The values of the active profile that travel to the mouse and the computer.
struct ProfileUploadValues {
  uint32_t customColour = 255;
  uint32_t presetColour = 255;
  bool customColourInUse = true;
  uint32_t lightingMode = 4;
  uint32_t lightingBrightness = 5;
  uint32_t lightingSpeed = 3;
  std::array<uint32_t, 3> dpiLevels{500, 1000, 2000};
  uint32_t rateCode = 1;
  bool enhancePointerPrecision = false;
  uint32_t pointerSpeed = 10;
};

// The configuration side of an upload.
class ProfileUploadSteps {
 public:
  virtual ~ProfileUploadSteps() = default;
  // Builds the 64-byte button map from the seven slots in order, uploading the macros it
  // refers to on the way; calls beforeSlot(i) before slot i.
  virtual ButtonMap BuildButtonMap(const std::function<void(int slot)>& beforeSlot) = 0;
  // Stores the profile table as "ConfigInfo"; false when the key could not be opened or the
  // value not written. The upload then counts as failed: program ties and macro ids would be
  // gone at the next start.
  virtual bool SaveProfileTable() = 0;
  // Writes the active profile to its file; false when it could not be saved.
  virtual bool SaveActiveProfile() = 0;
};

// The progress window of an upload started by the user.
class ApplyProgress {
 public:
  virtual ~ApplyProgress() = default;
  virtual void Open() = 0;  // created, owned by the main window, and shown
  virtual void SetPosition(int position) = 0;
  virtual void Repaint() = 0;
  virtual void Close() = 0;
};

enum class ApplyFailure {
  kNone,
  kMouseAbsent,           // nothing sent, nothing saved
  kChannelClosed,         // nothing after the macros sent, nothing saved
  kButtonMapNotDelivered, // command 18 or a chunk of the map refused; nothing saved
  kProfileNotSaved,       // everything sent, but the profile file could not be written
  kTableNotSaved,         // everything sent and the profile saved, but not the profile table
};

struct ApplyResult {
  ApplyFailure failure = ApplyFailure::kNone;
  bool ok() const { return failure == ApplyFailure::kNone; }
  explicit operator bool() const { return ok(); }
};

std::string_view ApplyFailureText(ApplyFailure failure);

struct ApplyProfileLink {
  DeviceList& devices;
  DriverChannel& channel;
  Pacer& pacer;
  PointerSettings& pointer;
};

constexpr uint32_t kProgressHoldMs = 700;

// `progress` is null for an upload without the progress window (the automatic switch).
ApplyResult ApplyProfile(const ApplyProfileLink& link, const ProfileUploadValues& values,
                         ProfileUploadSteps& steps, ApplyProgress* progress);

}  // namespace t7
