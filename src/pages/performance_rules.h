// The rules of the performance page that need no window: which DPI buttons a click may tick,
// the levels rebuilt from the ticked buttons, the report-rate buttons, and what the page shows
// for a profile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/profile_record.h"

namespace t7 {

inline constexpr size_t kDpiButtonCount = 8;
// The values of the DPI buttons, in button order.
inline constexpr std::array<uint32_t, kDpiButtonCount> kDpiTable = {250,  500,  1000, 1250,
                                                                    1500, 2000, 2500, 3000};
// The report-rate code of each rate button (125, 500 and 1000 reports a second).
inline constexpr std::array<uint32_t, 3> kRateButtonCodes = {8, 2, 1};
inline constexpr uint32_t kPointerSpeedLowest = 1;
inline constexpr uint32_t kPointerSpeedHighest = 20;

using DpiTicks = std::array<bool, kDpiButtonCount>;
using DpiLevels = std::array<uint32_t, 3>;

// A click on DPI button `index`: a ticked button is unticked only while another one stays
// ticked, an unticked one is ticked only while fewer than three are. True when it changed.
bool ClickDpiButton(DpiTicks& ticks, size_t index);

// The levels of the ticked buttons in table order, the free places 0.
DpiLevels LevelsFromTicks(const DpiTicks& ticks);

// The buttons whose values the levels hold; a level of 0 or of no table value ticks nothing.
DpiTicks TicksFromLevels(const DpiLevels& levels);

// The rate button that shows a code: 2 the second, 8 the first, any other code the third.
size_t RateButtonOfCode(uint32_t code);

struct PerformanceView {
  DpiTicks ticks{};
  size_t rateButton = 0;
  bool precisionTicked = false;
  uint32_t sliderPosition = 0;
  bool operator==(const PerformanceView&) const = default;
};
PerformanceView PerformanceViewOf(const ProfileRecord& record);

}  // namespace t7
