/*
 * Feeds each file of the fuzz corpus folder to the XML reader exercise as raw bytes and names the
 * file that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/text/xml_reader_exercise.h"

namespace {

TEST(XmlReaderFuzzCorpus, EveryInputKeepsTheIndexSound) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(T7_SOURCE_DIR "/fuzz/text/corpus")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(t7::fuzz::ExerciseXmlReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        << entry.path();
    ++count;
  }
  // Without this an empty folder would pass, the loop having checked nothing.
  EXPECT_GE(count, 10u);
}

}  // namespace
