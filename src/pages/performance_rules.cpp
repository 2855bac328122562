/*
 * Converts between the profile's three DPI levels and the eight button ticks, and decides which
 * clicks may change those ticks. Ticks and levels survive a round trip as long as no more than
 * three are ticked.
 */
#include "pages/performance_rules.h"

namespace t7 {

bool ClickDpiButton(DpiTicks& ticks, size_t index) {
  if (index >= kDpiButtonCount) return false;
  size_t ticked = 0;
  for (bool t : ticks) ticked += t ? 1 : 0;
  // With one button ticked, unticking it is refused; with three ticked, a fourth is refused.
  if (ticks[index] ? ticked < 2 : ticked > 2) return false;
  ticks[index] = !ticks[index];
  return true;
}

DpiLevels LevelsFromTicks(const DpiTicks& ticks) {
  DpiLevels levels{};
  size_t next = 0;
  // Stops once the three places are full, so further ticks could not write past the array.
  for (size_t i = 0; i < kDpiButtonCount && next < levels.size(); ++i) {
    if (ticks[i]) levels[next++] = kDpiTable[i];
  }
  return levels;
}

DpiTicks TicksFromLevels(const DpiLevels& levels) {
  DpiTicks ticks{};
  for (uint32_t level : levels) {
    for (size_t i = 0; i < kDpiButtonCount; ++i) {
      if (kDpiTable[i] == level) ticks[i] = true;
    }
  }
  return ticks;
}

size_t RateButtonOfCode(uint32_t code) {
  if (code == 2) return 1;
  if (code == 8) return 0;
  return 2;
}

PerformanceView PerformanceViewOf(const ProfileRecord& record) {
  return {TicksFromLevels(record.dpiLevels), RateButtonOfCode(record.reportRate),
          record.enhancePointerPrecision == 1, record.pointerSpeed};
}

}  // namespace t7
