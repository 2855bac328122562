// CXmlIndexDoc: a read-only XML document. It reads a text file of unknown encoding into
// UTF-16, indexes its elements with a lenient parser that never gives up, and navigates to
// an element to fetch its text. Malformed input is indexed as far as it goes.
//
// A file in UTF-8 that is well formed stays in UTF-8: it is indexed as bytes, and only the
// element texts that are asked for (and the whole text, if Text is called) are turned into
// UTF-16. Everything the document tells gives what the UTF-16 text would have given, except
// the element records' offsets and lengths, which count the units of the text the document
// keeps (TextLength of them).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace t7 {

struct XmlElement {
  uint32_t start = 0;           // text offset of the start tag
  uint32_t length = 0;          // start tag to the end of the end tag
  uint32_t startTagLength = 0;
  uint32_t endTagLength = 0;
  uint32_t nameLength = 0;      // of the tag name, which starts after the "<"
  uint32_t depth = 0;
  uint32_t parent = 0;
  uint32_t firstChild = 0;
  uint32_t nextSibling = 0;
  uint32_t previousSibling = 0;  // of the first child: the last sibling
  bool emptyElement = false;     // "<name/>"
  bool notEnded = false;         // closed by the parser, not by its end tag
};

static_assert(std::is_trivially_copyable_v<XmlElement> && std::is_aggregate_v<XmlElement>);

// Storage for records that are written whole before they are read: making room leaves the
// new records as they are instead of clearing memory that Add clears record by record.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Element records in blocks of 65536; an element's number is block * 65536 + slot and stays
// valid while the index grows. Room starts at text length / 64 + 8 records and grows by half:
// the first block grows up to 65536 records, after that whole blocks are added, and the
// records of a full block never move.
class XmlElementIndex {
 public:
  static constexpr uint32_t kBlockSize = 65536;

  // Empties the index and makes room for about as many elements as a text of this length
  // can hold; record 0, the document node, is in place afterwards.
  void Reset(size_t textLength);
  uint32_t Add();  // a new zeroed record
  uint32_t size() const { return size_; }
  uint32_t capacity() const { return capacity_; }
  XmlElement& operator[](uint32_t i) { return blocks_[i / kBlockSize][i % kBlockSize]; }
  const XmlElement& operator[](uint32_t i) const { return blocks_[i / kBlockSize][i % kBlockSize]; }

 private:
  void Reserve(uint64_t records);

  std::vector<std::vector<XmlElement, UnclearedAllocator<XmlElement>>> blocks_;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

class CXmlIndexDoc {
 public:
  enum class NodeType { kNone, kElement };

  // Reads the file into the text; false if it cannot be opened or read (the result text then
  // holds the system's message). The caller builds the index afterwards.
  bool LoadDocument(const std::u16string& path);
  // The same for bytes already in memory, as if they were the file.
  void LoadBytes(std::string_view bytes);

  // Indexes the text; true only for well-formed text with exactly one root element. The
  // index is usable either way. Resets the position.
  bool BuildIndex();

  void Rewind();
  bool SeekChild(std::u16string_view name);
  bool EnterChild();
  std::u16string ChildText() const;

  // The whole text in UTF-16 (decoded on first use for a text kept in UTF-8).
  const std::u16string& Text() const;
  // The length of the text in the units the element records count: bytes for a text kept in
  // UTF-8, UTF-16 units otherwise.
  size_t TextLength() const { return keptUtf8_ ? utf8_.size() : text_.size(); }
  bool KeptUtf8() const { return keptUtf8_; }
  const std::u16string& ResultText() const { return result_; }
  bool Utf8Mark() const { return utf8Mark_; }
  bool Utf16LittleEndian() const { return utf16LittleEndian_; }
  bool Utf16BigEndian() const { return utf16BigEndian_; }
  bool WellFormed() const { return !notWellFormed_; }

  const XmlElementIndex& Elements() const { return elements_; }
  std::u16string TagName(uint32_t element) const;
  bool HasTagName(uint32_t element, std::u16string_view name) const;
  // The text of any element, as ChildText gives it for the current child.
  std::u16string ElementText(uint32_t element) const;
  // The first child element of `element` named `name`, 0 for none. The first question about
  // an element indexes the names of all its children, so that later questions about the same
  // element do not walk them again.
  uint32_t FirstChildNamed(uint32_t element, std::u16string_view name) const;
  uint32_t CurrentElement() const { return current_; }
  uint32_t CurrentChild() const { return child_; }

 private:
  // Only the first problem's text is kept: it is made only for that one.
  template <class MakeText>
  void Problem(MakeText&& make);
  template <class Char>
  bool BuildIndexOf(std::basic_string_view<Char> text);
  // The tag name in the units of the kept text.
  template <class Char>
  std::basic_string_view<Char> RawName(uint32_t element) const;
  template <class Char>
  const Char* Units() const;
  // An offset of the kept text as the UTF-16 text counts it, and as result texts show it.
  size_t Utf16Offset(size_t offset) const;
  std::u16string OffsetText(size_t offset) const;
  // The children of one element by name: an open-addressing table (a power of two in size,
  // at most half full) of the first child of each name. Left empty for an element with few
  // children; those are walked.
  struct ChildNames {
    std::vector<uint32_t> slots;  // child element numbers, 0 for a free slot
    uint32_t used = 0;
  };
  template <class Char>
  void AddChildName(ChildNames& table, uint32_t child) const;
  // The first child named `name`, from the table or, when it is empty, by a walk from `first`.
  template <class Char>
  uint32_t FindChildName(const ChildNames& table, uint32_t first, std::basic_string_view<Char> name) const;
  template <class Char>
  uint32_t FirstChildNamedOf(uint32_t element, std::basic_string_view<Char> name) const;
  template <class Char>
  bool HasRawName(uint32_t element, std::basic_string_view<Char> name) const;
  void ForgetChildNames() { childNames_.clear(); }

  mutable std::u16string text_;  // for a text kept in UTF-8: decoded when first asked for
  std::string utf8_;
  bool keptUtf8_ = false;
  mutable bool textDecoded_ = false;
  std::u16string loadDiagnostic_;
  std::u16string result_;
  bool utf8Mark_ = false;
  bool utf16LittleEndian_ = false;
  bool utf16BigEndian_ = false;

  XmlElementIndex elements_;
  bool notWellFormed_ = false;
  std::u16string problem_;
  // Per element asked about by FirstChildNamed.
  mutable std::unordered_map<uint32_t, ChildNames> childNames_;

  uint32_t parent_ = 0;
  uint32_t current_ = 0;
  uint32_t child_ = 0;
  NodeType nodeType_ = NodeType::kNone;
};

}  // namespace t7
