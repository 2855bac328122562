// The libFuzzer entry of one target; T7_FUZZ_EXERCISE names its exercise.
#include <cstdlib>

#include "fuzz/exercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!t7::fuzz::T7_FUZZ_EXERCISE(data, size)) std::abort();
  return 0;
}
