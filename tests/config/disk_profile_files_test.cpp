/*
 * Runs DiskProfileFiles against a real temp folder to fix its error codes and the difference
 * between its two ways of writing. A missing last name reports FileNotFound, while a missing
 * folder on the way reports PathNotFound. Each test gets an empty folder named after the process
 * id, so parallel processes stay apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "config/disk_profile_files.h"

namespace {

using namespace t7;
namespace fs = std::filesystem;

class DiskProfileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("t7-disk-files-" + std::to_string(getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::u16string At(const std::string& name) const { return (root_ / name).u16string(); }

  fs::path root_;
  DiskProfileFiles files_;
};

// The two lengths differ so that a leftover tail shows.
const std::vector<uint8_t> kLong = {1, 2, 3, 4, 5, 6};
const std::vector<uint8_t> kShort = {9, 9};

TEST_F(DiskProfileFilesTest, FailureCauses) {
  EXPECT_EQ(FileError::FileNotFound, files_.Read(At("a.cfg"), 10).error);
  EXPECT_EQ(FileError::PathNotFound, files_.Read(At("none/a.cfg"), 10).error);
  EXPECT_EQ(FileError::FileNotFound, files_.WriteExisting(At("a.cfg"), kLong));
  EXPECT_FALSE(fs::exists(root_ / "a.cfg"));  // writing in place never creates
  EXPECT_EQ(FileError::PathNotFound, files_.WriteExisting(At("none/a.cfg"), kLong));
  EXPECT_EQ(FileError::PathNotFound, files_.CreateOrTruncate(At("none/a.cfg"), kLong));
  EXPECT_EQ(FileError::PathNotFound, files_.CreateFolder(At("none/sub")));
  EXPECT_EQ(FileError::AccessDenied, files_.Read(root_.u16string(), 10).error);  // a folder
}

// Six bytes are stored and a limit of 4 returns the first four. Writing two bytes in place then
// leaves 3, 4, 5, 6 behind them, whereas CreateOrTruncate cuts the file to two bytes.
TEST_F(DiskProfileFilesTest, CreateTruncatesWriteExistingOverwritesFromTheStart) {
  ASSERT_EQ(FileError::None, files_.CreateOrTruncate(At("a.cfg"), kLong));
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), files_.Read(At("a.cfg"), 4).data);
  ASSERT_EQ(FileError::None, files_.WriteExisting(At("a.cfg"), kShort));
  EXPECT_EQ((std::vector<uint8_t>{9, 9, 3, 4, 5, 6}), files_.Read(At("a.cfg"), 100).data);
  ASSERT_EQ(FileError::None, files_.CreateOrTruncate(At("a.cfg"), kShort));
  EXPECT_EQ(kShort, files_.Read(At("a.cfg"), 100).data);
  EXPECT_EQ(FileError::None, files_.CreateFolder(At("sub")));
  EXPECT_EQ(FileError::None, files_.CreateFolder(At("sub")));  // exists already
  EXPECT_TRUE(fs::is_directory(root_ / "sub"));
}

}  // namespace
