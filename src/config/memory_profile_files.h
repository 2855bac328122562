// Profile files held in memory, for tests: folders and files by path, and a rule that makes
// any call fail with a chosen cause.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "config/profile_files.h"

namespace t7 {

class MemoryProfileFiles final : public ProfileFiles {
 public:
  enum class Op { Read, WriteExisting, CreateOrTruncate, CreateFolder };
  // Returns the cause to fail the call with, or FileError::None to let it run.
  using FailureRule = std::function<FileError(Op, std::u16string_view path)>;

  void SetFailureRule(FailureRule rule) { fail_ = std::move(rule); }

  FileReadResult Read(std::u16string_view path, size_t maxBytes) override;
  FileError WriteExisting(std::u16string_view path, Bytes data) override;
  FileError CreateOrTruncate(std::u16string_view path, Bytes data) override;
  FileError CreateFolder(std::u16string_view path) override;

  // Test helpers that bypass the failure rule. A path's folder is what precedes its last
  // backslash; a path without one lies in an existing root.
  void AddFolder(std::u16string path) { folders_.insert(std::move(path)); }
  void PutFile(std::u16string path, std::vector<uint8_t> data) { files_[std::move(path)] = std::move(data); }
  void RemoveFile(std::u16string_view path);
  const std::vector<uint8_t>* File(std::u16string_view path) const;
  bool HasFolder(std::u16string_view path) const;
  // Every path written or created, in call order.
  const std::vector<std::u16string>& Writes() const { return writes_; }

 private:
  FileError Fails(Op op, std::u16string_view path) const;
  bool FolderOfExists(std::u16string_view path) const;

  std::map<std::u16string, std::vector<uint8_t>, std::less<>> files_;
  std::set<std::u16string, std::less<>> folders_;
  std::vector<std::u16string> writes_;
  FailureRule fail_;
};

}  // namespace t7
