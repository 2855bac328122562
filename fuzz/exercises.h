// What each fuzz target does with one input, kept apart from libFuzzer so that the unit tests
// can replay every corpus through the same code. Each returns false when an invariant of the
// code under test broke; the fuzz targets abort on that, so it counts as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/text/xml_reader_exercise.h"

namespace t7::fuzz {

// Says which invariant broke, so that a finding explains itself; always false.
inline bool Broken(const char* invariant, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, invariant);
  return false;
}

#define T7_INVARIANT(condition) \
  do {                          \
    if (!(condition)) return ::t7::fuzz::Broken(#condition, __FILE__, __LINE__); \
  } while (0)

// Profile file bytes loaded into the profile manager, saved and loaded again.
bool ExerciseProfileFile(const uint8_t* data, size_t size);
// "ConfigInfo" bytes read by the start-up load of the profile table.
bool ExerciseProfileTable(const uint8_t* data, size_t size);
// A stored macro value listed, loaded, shown by the editor and encoded for the mouse.
bool ExerciseMacroRecord(const uint8_t* data, size_t size);
// A stream of driver calls into the virtual mouse, which must refuse what is malformed.
bool ExerciseDriverRequests(const uint8_t* data, size_t size);
// The capture tool's command line.
bool ExerciseCaptureCommandLine(const uint8_t* data, size_t size);
// Device event codes dispatched to the computer actions of the slots.
bool ExerciseDeviceEvent(const uint8_t* data, size_t size);

using Exercise = bool (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
  std::string_view name;
  std::string_view corpus;  // below fuzz/
  Exercise exercise;
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"xml_reader", "text/corpus", ExerciseXmlReader},
    {"profile_file", "corpus/profile_file", ExerciseProfileFile},
    {"profile_table", "corpus/profile_table", ExerciseProfileTable},
    {"macro_record", "corpus/macro_record", ExerciseMacroRecord},
    {"driver_requests", "corpus/driver_requests", ExerciseDriverRequests},
    {"capture_command_line", "corpus/capture_command_line", ExerciseCaptureCommandLine},
    {"device_event", "corpus/device_event", ExerciseDeviceEvent},
};

}  // namespace t7::fuzz
