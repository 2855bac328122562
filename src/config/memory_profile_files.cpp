/*
 * Stands in for the disk with a map of files, a set of folders and a log of changes. The file
 * operations ask the failure rule first, so a forced failure changes nothing and leaves no log
 * entry. A missing file is then told apart from a missing folder, and a change that succeeds is
 * logged last.
 */
#include "config/memory_profile_files.h"

#include <algorithm>

namespace t7 {

FileError MemoryProfileFiles::Fails(Op op, std::u16string_view path) const {
  return fail_ ? fail_(op, path) : FileError::None;
}

bool MemoryProfileFiles::FolderOfExists(std::u16string_view path) const {
  // For a\b\c.cfg the folder is a\b, and that exact string must be in the set; holding only a is
  // not enough.
  size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos || HasFolder(path.substr(0, slash));
}

bool MemoryProfileFiles::HasFolder(std::u16string_view path) const {
  return folders_.find(path) != folders_.end();
}

void MemoryProfileFiles::RemoveFile(std::u16string_view path) {
  auto it = files_.find(path);
  if (it != files_.end()) files_.erase(it);
}

const std::vector<uint8_t>* MemoryProfileFiles::File(std::u16string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

FileReadResult MemoryProfileFiles::Read(std::u16string_view path, size_t maxBytes) {
  FileReadResult result;
  if ((result.error = Fails(Op::Read, path)) != FileError::None) return result;
  auto it = files_.find(path);
  if (it == files_.end()) {
    result.error = FolderOfExists(path) ? FileError::FileNotFound : FileError::PathNotFound;
    return result;
  }
  const auto& data = it->second;
  // The clamp keeps the end iterator inside the file: of 10 stored bytes, maxBytes 4 gives 4 and
  // maxBytes 20 gives 10.
  result.data.assign(data.begin(), data.begin() + std::min(maxBytes, data.size()));
  return result;
}

FileError MemoryProfileFiles::WriteExisting(std::u16string_view path, Bytes data) {
  if (FileError e = Fails(Op::WriteExisting, path); e != FileError::None) return e;
  auto it = files_.find(path);
  // The two causes must stay distinct: SaveActiveProfile shows a message for FileNotFound but not
  // for PathNotFound.
  if (it == files_.end()) return FolderOfExists(path) ? FileError::FileNotFound : FileError::PathNotFound;
  auto& file = it->second;
  // Only grows: 3 bytes written over a 5-byte file leave its size at 5.
  if (file.size() < data.size()) file.resize(data.size());
  std::copy(data.begin(), data.end(), file.begin());  // in place: a longer tail stays
  writes_.emplace_back(path);
  return FileError::None;
}

FileError MemoryProfileFiles::CreateOrTruncate(std::u16string_view path, Bytes data) {
  if (FileError e = Fails(Op::CreateOrTruncate, path); e != FileError::None) return e;
  if (!FolderOfExists(path)) return FileError::PathNotFound;
  files_[std::u16string(path)] = std::vector<uint8_t>(data.begin(), data.end());
  writes_.emplace_back(path);
  return FileError::None;
}

FileError MemoryProfileFiles::CreateFolder(std::u16string_view path) {
  if (FileError e = Fails(Op::CreateFolder, path); e != FileError::None) return e;
  if (!FolderOfExists(path)) return FileError::PathNotFound;
  // A second insert of the same folder leaves the set unchanged, yet the call is still logged.
  folders_.insert(std::u16string(path));
  writes_.emplace_back(path);
  return FileError::None;
}

}  // namespace t7
