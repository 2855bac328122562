// One run of the XML reader over arbitrary bytes, shared by the fuzz target and the native
// test that replays the corpus. Returns false when an invariant of the index breaks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace t7::fuzz {

bool ExerciseXmlReader(const uint8_t* data, size_t size);

}  // namespace t7::fuzz
