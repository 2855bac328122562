// The Win32 profile files: causes of failure as the program tells them apart.
#include <windows.h>

#include <gtest/gtest.h>

#include "config/win32_profile_files.h"

namespace {

using namespace t7;

// Each test works on real files in a folder of its own process under the temp path. The process id
// keeps parallel runs apart, but tests in one process reuse the same folder, so TearDown has to
// leave nothing behind.
class Win32ProfileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that ends in a backslash, so none is added here.
    std::wstring dir = std::wstring(temp) + L"t7-files-test-" + std::to_wstring(GetCurrentProcessId());
    root_ = std::u16string(dir.begin(), dir.end());
    ASSERT_EQ(FileError::None, files_.CreateFolder(root_));
  }
  void TearDown() override {
    // RemoveDirectoryW removes only empty folders, so the files go first, then sub, then the root.
    // A test that writes under another name must add it here. Calls for files a test never made
    // simply fail, and that is ignored.
    for (auto name : {u"\\a.cfg", u"\\b.cfg", u"\\sub\\c.cfg"}) DeleteFileW(W(root_ + name).c_str());
    RemoveDirectoryW(W(root_ + u"\\sub").c_str());
    RemoveDirectoryW(W(root_).c_str());
  }
  // Unit by unit copying is enough because wchar_t is 16 bits wide on Windows, like char16_t.
  static std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

  std::u16string root_;
  Win32ProfileFiles files_;
};

const std::vector<uint8_t> kLong = {1, 2, 3, 4, 5, 6};
const std::vector<uint8_t> kShort = {9, 9};

TEST_F(Win32ProfileFilesTest, MissingFileAndMissingFolderAreToldApart) {
  EXPECT_EQ(FileError::FileNotFound, files_.Read(root_ + u"\\a.cfg", 10).error);
  EXPECT_EQ(FileError::PathNotFound, files_.Read(root_ + u"\\none\\a.cfg", 10).error);
  EXPECT_EQ(FileError::FileNotFound, files_.WriteExisting(root_ + u"\\a.cfg", kLong));
  EXPECT_EQ(FileError::PathNotFound, files_.WriteExisting(root_ + u"\\none\\a.cfg", kLong));
  EXPECT_EQ(FileError::FileNotFound, files_.Read(root_ + u"\\a.cfg", 10).error);  // nothing created
  EXPECT_EQ(FileError::PathNotFound, files_.CreateOrTruncate(root_ + u"\\none\\a.cfg", kLong));
  EXPECT_EQ(FileError::PathNotFound, files_.CreateFolder(root_ + u"\\none\\sub"));
}

TEST_F(Win32ProfileFilesTest, CreateTruncatesWriteExistingOverwritesFromTheStart) {
  const std::u16string a = root_ + u"\\a.cfg";
  ASSERT_EQ(FileError::None, files_.CreateOrTruncate(a, kLong));
  EXPECT_EQ(kLong, files_.Read(a, 100).data);
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), files_.Read(a, 4).data);
  ASSERT_EQ(FileError::None, files_.WriteExisting(a, kShort));
  // Two bytes are overwritten and the length stays 6, so the tail 3, 4, 5, 6 of the older content
  // remains.
  EXPECT_EQ((std::vector<uint8_t>{9, 9, 3, 4, 5, 6}), files_.Read(a, 100).data);
  ASSERT_EQ(FileError::None, files_.CreateOrTruncate(a, kShort));
  EXPECT_EQ(kShort, files_.Read(a, 100).data);
  EXPECT_EQ(FileError::None, files_.CreateFolder(root_));  // exists already
  ASSERT_EQ(FileError::None, files_.CreateFolder(root_ + u"\\sub"));
  EXPECT_EQ(FileError::None, files_.CreateOrTruncate(root_ + u"\\sub\\c.cfg", {}));
  FileReadResult empty = files_.Read(root_ + u"\\sub\\c.cfg", 100);
  EXPECT_EQ(FileError::None, empty.error);
  EXPECT_TRUE(empty.data.empty());
}

TEST_F(Win32ProfileFilesTest, AFileHeldOpenWithoutSharingIsAnotherFailure) {
  const std::u16string b = root_ + u"\\b.cfg";
  ASSERT_EQ(FileError::None, files_.CreateOrTruncate(b, kLong));
  // Share mode 0 makes every other open of the file fail with a sharing violation until the handle
  // is closed.
  HANDLE held = CreateFileW(W(b).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  EXPECT_EQ(FileError::Other, files_.Read(b, 10).error);
  EXPECT_EQ(FileError::Other, files_.WriteExisting(b, kShort));
  EXPECT_EQ(FileError::Other, files_.CreateOrTruncate(b, kShort));
  // Closed before the last read, which would fail otherwise, and before TearDown deletes the file.
  // That read also shows that the refused CreateOrTruncate did not empty the file.
  CloseHandle(held);
  EXPECT_EQ(kLong, files_.Read(b, 10).data);
}

}  // namespace
