// libFuzzer target for the XML reader: decoding, indexing, navigation and element texts.
#include <cstdlib>

#include "fuzz/text/xml_reader_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!t7::fuzz::ExerciseXmlReader(data, size)) std::abort();
  return 0;
}
