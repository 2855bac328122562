/*
 * Pushes a profile to the mouse and then stores it, as one sequence whose outcome is a single
 * failure code. The button map decides: if it does not arrive, the other settings, the pointer and
 * both saves are left alone. Later sends are best effort, and after them only the two saves can
 * still turn the result into a failure.
 */
#include "device/apply_profile.h"

namespace t7 {

std::string_view ApplyFailureText(ApplyFailure failure) {
  switch (failure) {
    case ApplyFailure::kNone: return "applied";
    case ApplyFailure::kMouseAbsent: return "the mouse is not plugged in";
    case ApplyFailure::kChannelClosed: return "the driver channel is closed";
    case ApplyFailure::kButtonMapNotDelivered: return "the button map did not reach the mouse";
    case ApplyFailure::kProfileNotSaved: return "the profile could not be saved";
    case ApplyFailure::kTableNotSaved: return "the profile table could not be saved";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // when a new failure has no text.
  return "";
}

namespace {

bool SendButtonMap(DriverChannel& channel, Pacer& pacer, const ButtonMap& map) {
  if (!channel.SendCommand(MakeButtonMapCommand())) return false;
  pacer.Wait(kWaitAfterAnnounceMs);
  return channel.SendChunks(Bytes(map));
}

// The settings after the map are sent only while the channel is open; their failures do not
// stop the upload.
void SendSettings(DriverChannel& channel, Pacer& pacer, const ProfileUploadValues& v) {
  uint32_t colour = v.customColourInUse ? v.customColour : v.presetColour;
  if (channel.IsOpen()) channel.SendCommand(MakeColourCommand(colour));
  LightingEffect effect = LightingEffectFor(v.lightingMode, v.lightingBrightness, v.lightingSpeed);
  if (channel.IsOpen()) channel.SendCommand(MakeEffectCommand(effect));
  if (channel.IsOpen() && channel.SendCommand(MakeDpiTableCommand())) {
    pacer.Wait(kWaitAfterAnnounceMs);
    DpiBlock block = MakeDpiBlock(v.dpiLevels);
    // The block has 16 bytes, so it goes as one data request; SendChunks refuses a length that is
    // not a multiple of 32.
    channel.SendData(block.data(), block.size());
  }
  if (channel.IsOpen()) channel.SendCommand(MakeRateCommand(v.rateCode));
}

}  // namespace

ApplyResult ApplyProfile(const ApplyProfileLink& link, const ProfileUploadValues& values,
                         ProfileUploadSteps& steps, ApplyProgress* progress) {
  if (!IsMousePresent(link.devices)) return {ApplyFailure::kMouseAbsent};
  if (progress) {
    progress->Open();
    progress->SetPosition(0);
    progress->SetPosition(10);
  }
  ButtonMap map = steps.BuildButtonMap([progress](int slot) {
    // Slots 0 to 6 give positions 0 to 24; the bar then stays there until everything is sent and
    // saved.
    if (progress) progress->SetPosition(4 * slot);
  });
  ApplyFailure mapFailure = ApplyFailure::kNone;
  // Checked only after the map is built, because building it already uploads macros; a closed
  // channel is reported apart from a refused send.
  if (!link.channel.IsOpen()) {
    mapFailure = ApplyFailure::kChannelClosed;
  } else if (!SendButtonMap(link.channel, link.pacer, map)) {
    mapFailure = ApplyFailure::kButtonMapNotDelivered;
  }
  if (mapFailure != ApplyFailure::kNone) {
    if (progress) progress->Close();
    return {mapFailure};
  }
  SendSettings(link.channel, link.pacer, values);
  link.pointer.SetMouse(MouseParametersFor(values.enhancePointerPrecision));
  link.pointer.SetMouseSpeed(values.pointerSpeed);
  const bool tableSaved = steps.SaveProfileTable();
  // The profile is saved even when the table was not, so that its edits are kept.
  const bool saved = steps.SaveActiveProfile();
  if (progress) {
    progress->SetPosition(100);
    progress->Repaint();
    link.pacer.Wait(kProgressHoldMs);
    progress->Close();
  }
  // When both saves fail, the profile is the one reported.
  if (!saved) return {ApplyFailure::kProfileNotSaved};
  return {tableSaved ? ApplyFailure::kNone : ApplyFailure::kTableNotSaved};
}

}  // namespace t7
