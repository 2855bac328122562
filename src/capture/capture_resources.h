// Resource numbers of Capturo's own file. Each is looked up by number at run time; a missing
// one falls back (no icon, no sound, the arrow cursor, bar pictures drawn in code).
#pragma once

namespace t7::capture {

inline constexpr int kIconCapturo = 128;
inline constexpr int kCursorWindowKind = 133;  // pointing hand
inline constexpr int kCursorRegionKind = 143;  // arrow
inline constexpr int kBitmapSaveBar = 135;
inline constexpr int kBitmapSaveBarLit = 145;
inline constexpr int kWaveCaptureSound = 4002;  // type "WAVE"

}  // namespace t7::capture
