#include "text/xml_index_doc.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "base/utf.h"
#include "text/file_bytes.h"
#include "text/xml_file_decoding.h"
#include "text/xml_tokenizer.h"
#include "text/xml_unescape.h"

namespace t7 {

namespace {

// Offsets are 32-bit; a longer text is cut there (no language file comes near it).
constexpr size_t kMaxTextLength = std::numeric_limits<uint32_t>::max() / 2;


// Up to this many children of an element are walked to find one by name; an element with
// more gets a table of its children's names the first time it is asked.
constexpr size_t kWalkedChildren = 8;

// Eight bytes of the name at a time: names share long beginnings ("str_..."), and a hash
// unit by unit would be a long chain of multiplications for each.
template <class Char>
uint32_t NameHash(std::basic_string_view<Char> name) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  size_t bytes = name.size() * sizeof(Char);
  uint64_t h = bytes * kMix;
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * kMix;
    h ^= h >> 29;
  }
  if (bytes) {
    uint64_t word = 0;
    if (name.size() * sizeof(Char) >= 8) {
      std::memcpy(&word, p + bytes - 8, 8);  // the last eight bytes, some of them again
    } else {
      for (size_t k = 0; k < bytes; ++k) word |= uint64_t{p[k]} << (8 * k);
    }
    h = (h ^ word) * kMix;
    h ^= h >> 29;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// Tag names are short: compared in place, without a library call.
template <class Char>
bool SameName(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(a.data());
  const auto* q = reinterpret_cast<const unsigned char*>(b.data());
  size_t bytes = a.size() * sizeof(Char);
  for (; bytes >= 8; bytes -= 8, p += 8, q += 8) {  // eight bytes at a time
    uint64_t x, y;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, q, 8);
    if (x != y) return false;
  }
  for (; bytes; --bytes)
    if (*p++ != *q++) return false;
  return true;
}

// ASCII without markup or references: the usual language text, taken as it stands. Eight
// bytes are tested at a time: a lane of x ^ pattern is zero where the byte matches.
bool IsPlainAscii(std::string_view bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  auto hasZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, bytes.data() + i, 8);
    if ((x & kHighs) || hasZero(x ^ ('<' * kOnes)) || hasZero(x ^ ('&' * kOnes))) return false;
  }
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80 || c == '<' || c == '&') return false;
  }
  return true;
}

// A name or text of the kept text in UTF-16 (a text kept in UTF-8 is well formed).
std::u16string RawText(std::string_view units) { return FromUtf8AsciiFirst(units); }
std::u16string RawText(std::u16string_view units) { return std::u16string(units); }

// A name asked for, in UTF-8 to compare with the names of a text kept in UTF-8. Names are
// short and mostly ASCII: those are converted into a buffer on the stack.
class Utf8Name {
 public:
  explicit Utf8Name(std::u16string_view name) {
    bool ascii = name.size() <= sizeof(buffer_);
    for (size_t i = 0; ascii && i < name.size(); ++i) {
      ascii = name[i] < 0x80;
      buffer_[i] = static_cast<char>(name[i]);
    }
    if (ascii) {
      view_ = std::string_view(buffer_, name.size());
      return;
    }
    // A lone surrogate matches nothing: no well-formed UTF-8 text holds one.
    for (size_t i = 0; i < name.size(); ++i) {
      if (name[i] < 0xD800 || name[i] > 0xDFFF) continue;
      if (name[i] >= 0xDC00 || i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) {
        valid_ = false;
        return;
      }
      ++i;
    }
    long_ = ToUtf8(name);
    view_ = long_;
  }
  bool valid() const { return valid_; }
  std::string_view view() const { return view_; }

 private:
  char buffer_[64];
  std::string long_;
  std::string_view view_;
  bool valid_ = true;
};

}  // namespace

void XmlElementIndex::Reserve(uint64_t records) {
  records = std::min<uint64_t>(records, std::numeric_limits<uint32_t>::max());
  while (capacity_ < records) {
    if (!blocks_.empty() && blocks_.back().size() < kBlockSize) {
      auto& last = blocks_.back();
      const uint64_t wanted = last.size() + (records - capacity_);
      last.resize(static_cast<size_t>(std::min<uint64_t>(kBlockSize, wanted)));
    } else {
      // A second block means a large document: its blocks get their full room at once, so
      // that growing them never copies records (pages that are never written cost nothing).
      blocks_.emplace_back();
      if (blocks_.size() > 1) blocks_.back().reserve(kBlockSize);
      blocks_.back().resize(static_cast<size_t>(std::min<uint64_t>(kBlockSize, records - capacity_)));
    }
    capacity_ = static_cast<uint32_t>((blocks_.size() - 1) * uint64_t{kBlockSize} + blocks_.back().size());
  }
}

void XmlElementIndex::Reset(size_t textLength) {
  size_ = 0;
  Reserve(textLength / 64 + 8);
  Add();
}

uint32_t XmlElementIndex::Add() {
  if (size_ == capacity_) Reserve(uint64_t{capacity_} + std::max<uint32_t>(capacity_ / 2, 1));
  (*this)[size_] = XmlElement{};
  return size_++;
}

bool CXmlIndexDoc::LoadDocument(const std::u16string& path) {
  std::string bytes;
  std::u16string error;
  if (!ReadFileBytes(path, bytes, error)) {
    LoadBytes({});
    loadDiagnostic_ = result_ = error;
    return false;
  }
  LoadBytes(bytes);
  return true;
}

void CXmlIndexDoc::LoadBytes(std::string_view bytes) {
  DecodedText decoded = DecodeTextFile(bytes, bytes.size() <= kMaxTextLength);
  text_ = std::move(decoded.text);
  if (text_.size() > kMaxTextLength) text_.resize(kMaxTextLength);
  utf8_ = std::move(decoded.utf8);
  keptUtf8_ = decoded.keptUtf8;
  textDecoded_ = !keptUtf8_;
  utf8Mark_ = decoded.utf8Mark;
  utf16LittleEndian_ = decoded.utf16LittleEndian;
  utf16BigEndian_ = decoded.utf16BigEndian;
  loadDiagnostic_ = result_ = std::move(decoded.diagnostic);
  elements_.Reset(0);
  ForgetChildNames();
  notWellFormed_ = false;
  problem_.clear();
  Rewind();
}

const std::u16string& CXmlIndexDoc::Text() const {
  if (!textDecoded_) {
    text_ = RawText(std::string_view(utf8_));
    textDecoded_ = true;
  }
  return text_;
}

template <class Char>
const Char* CXmlIndexDoc::Units() const {
  if constexpr (sizeof(Char) == 1)
    return utf8_.data();
  else
    return text_.data();
}

size_t CXmlIndexDoc::Utf16Offset(size_t offset) const {
  if (!keptUtf8_) return offset;
  // One unit per character, two above U+FFFF.
  size_t units = 0;
  for (size_t i = 0; i < offset && i < utf8_.size(); ++i) {
    const auto b = static_cast<uint8_t>(utf8_[i]);
    units += (b & 0xC0) != 0x80;
    units += b >= 0xF0;
  }
  return units;
}

std::u16string CXmlIndexDoc::OffsetText(size_t offset) const { return AsciiText(std::to_string(Utf16Offset(offset))); }

template <class MakeText>
void CXmlIndexDoc::Problem(MakeText&& make) {
  if (!notWellFormed_) problem_ = make();
  notWellFormed_ = true;
}

bool CXmlIndexDoc::BuildIndex() {
  if (keptUtf8_) return BuildIndexOf(std::string_view(utf8_));
  return BuildIndexOf(std::u16string_view(text_));
}

template <class Char>
bool CXmlIndexDoc::BuildIndexOf(std::basic_string_view<Char> text) {
  using View = std::basic_string_view<Char>;
  elements_.Reset(text.size());
  ForgetChildNames();
  notWellFormed_ = false;
  problem_.clear();
  Rewind();

  // Open elements, innermost last (the document node is not one). Whether an end tag names
  // any of them is looked up among the few innermost; once more are open, the open elements
  // are counted by name from then on, so that stray end tags in a deep document are rejected
  // at once instead of after a walk over every open element. The usual end tag names the
  // innermost element and needs neither.
  constexpr size_t kWalkedOpenElements = 64;
  struct OpenElement {
    uint32_t element;
    View name;
    uint32_t* openWithName;  // while counting by name
  };
  std::vector<OpenElement> open;
  open.reserve(kWalkedOpenElements);
  std::unordered_map<View, uint32_t> openNames;
  bool countingNames = false;
  auto push = [&](uint32_t element) {
    const View name = RawName<Char>(element);
    uint32_t* count = nullptr;
    if (countingNames) {
      count = &openNames[name];
      ++*count;
    }
    open.push_back({element, name, count});
  };
  auto pop = [&] {
    if (open.back().openWithName) --*open.back().openWithName;
    open.pop_back();
  };
  auto anyOpenNamed = [&](View name) {
    if (!countingNames && open.size() > kWalkedOpenElements) {
      countingNames = true;
      for (OpenElement& o : open) {
        o.openWithName = &openNames[o.name];
        ++*o.openWithName;
      }
    }
    if (!countingNames) {
      return std::any_of(open.begin(), open.end(),
                         [&](const OpenElement& o) { return SameName(o.name, name); });
    }
    const auto count = openNames.find(name);
    return count != openNames.end() && count->second != 0;
  };
  auto appendChild = [&](uint32_t parent, uint32_t child) {
    XmlElement& p = elements_[parent];
    elements_[child].parent = parent;
    elements_[child].depth = p.depth + 1;
    if (p.firstChild == 0) {
      p.firstChild = child;
      elements_[child].previousSibling = child;
    } else {
      const uint32_t last = elements_[p.firstChild].previousSibling;
      elements_[last].nextSibling = child;
      elements_[child].previousSibling = last;
      elements_[p.firstChild].previousSibling = child;
    }
  };
  // The children of the root element are indexed by name as they are added: every lookup
  // of the language strings starts there, and the root of a large document has many.
  ChildNames* rootNames = nullptr;
  View previousRootChild;
  auto noteRootChild = [&](uint32_t child) {
    if (!rootNames) {
      rootNames = &childNames_[elements_[0].firstChild];
    } else if (SameName(RawName<Char>(child), previousRootChild)) {
      return;  // a run of siblings of one name is added once
    }
    AddChildName<Char>(*rootNames, child);
    previousRootChild = RawName<Char>(child);
  };
  auto closeNotEnded = [&](uint32_t element, size_t end) {
    XmlElement& e = elements_[element];
    e.length = static_cast<uint32_t>(end - e.start);
    e.notEnded = true;
  };

  BasicXmlTokenizer<Char> tokenizer(text);
  XmlToken token;
  while (tokenizer.Next(token)) {
    switch (token.type) {
      case XmlNodeType::kError:
        Problem([&] { return TokenProblem(token, Utf16Offset(token.start)); });
        break;
      case XmlNodeType::kStartTag: {
        const uint32_t element = elements_.Add();
        XmlElement& e = elements_[element];
        e.start = static_cast<uint32_t>(token.start);
        e.startTagLength = static_cast<uint32_t>(token.length);
        e.nameLength = static_cast<uint32_t>(token.nameLength);
        e.length = e.startTagLength;
        e.emptyElement = token.emptyElement;
        const uint32_t parent = open.empty() ? 0 : open.back().element;
        appendChild(parent, element);
        if (parent != 0 && parent == elements_[0].firstChild) noteRootChild(element);
        if (!token.emptyElement) push(element);
        break;
      }
      case XmlNodeType::kEndTag: {
        const View name(text.data() + token.nameStart, token.nameLength);
        const bool innermost = !open.empty() && SameName(open.back().name, name);
        if (!innermost) {
          if (!anyOpenNamed(name)) {
            Problem([&] {
              return u"No start tag for end tag '" + RawText(name) + u"' at offset " + OffsetText(token.start);
            });
            break;
          }
          const uint32_t inner = open.back().element;
          Problem([&] {
            return u"End tag '" + RawText(name) + u"' at offset " + OffsetText(token.start) +
                   u" does not match start tag '" + TagName(inner) + u"' at offset " +
                   OffsetText(elements_[inner].start);
          });
          while (!SameName(open.back().name, name)) {
            closeNotEnded(open.back().element, token.start);
            pop();
          }
        }
        XmlElement& e = elements_[open.back().element];
        e.endTagLength = static_cast<uint32_t>(token.length);
        e.length = static_cast<uint32_t>(token.start + token.length - e.start);
        pop();
        break;
      }
      default:
        break;
    }
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    Problem([&] {
      return u"Element '" + TagName(it->element) + u"' at offset " + OffsetText(elements_[it->element].start) +
             u" not ended";
    });
    closeNotEnded(it->element, text.size());
  }

  const uint32_t root = elements_[0].firstChild;
  if (text.empty()) {
    Problem([] { return std::u16string(u"Empty document"); });
  } else if (root == 0) {
    Problem([] { return std::u16string(u"No root element"); });
  } else if (elements_[root].nextSibling != 0) {
    Problem([] { return std::u16string(u"Root element has sibling"); });
  }

  result_ = loadDiagnostic_;
  if (!problem_.empty()) result_ += (result_.empty() ? u"" : u" ") + problem_;
  return !notWellFormed_;
}

void CXmlIndexDoc::Rewind() {
  parent_ = current_ = child_ = 0;
  nodeType_ = NodeType::kNone;
}

template <class Char>
std::basic_string_view<Char> CXmlIndexDoc::RawName(uint32_t element) const {
  if (element == 0 || element >= elements_.size()) return {};
  const XmlElement& e = elements_[element];
  return std::basic_string_view<Char>(Units<Char>() + e.start + 1, e.nameLength);
}

std::u16string CXmlIndexDoc::TagName(uint32_t element) const {
  if (keptUtf8_) return RawText(RawName<char>(element));
  return RawText(RawName<char16_t>(element));
}

template <class Char>
bool CXmlIndexDoc::HasRawName(uint32_t element, std::basic_string_view<Char> name) const {
  if (element == 0 || element >= elements_.size()) return false;
  return SameName(RawName<Char>(element), name);
}

bool CXmlIndexDoc::HasTagName(uint32_t element, std::u16string_view name) const {
  if (!keptUtf8_) return HasRawName(element, name);
  const Utf8Name utf8(name);
  return utf8.valid() && HasRawName(element, utf8.view());
}

template <class Char>
void CXmlIndexDoc::AddChildName(ChildNames& table, uint32_t child) const {
  if (2 * (table.used + 1) > table.slots.size()) {
    std::vector<uint32_t> old = std::move(table.slots);
    table.slots.assign(std::max<size_t>(16, 2 * old.size()), 0);
    table.used = 0;
    for (const uint32_t kept : old)
      if (kept != 0) AddChildName<Char>(table, kept);
  }
  const auto name = RawName<Char>(child);
  const size_t mask = table.slots.size() - 1;
  size_t i = NameHash(name) & mask;
  while (table.slots[i] != 0) {
    if (SameName(RawName<Char>(table.slots[i]), name)) return;  // the first child of a name stays
    i = (i + 1) & mask;
  }
  table.slots[i] = child;
  ++table.used;
}

uint32_t CXmlIndexDoc::FirstChildNamed(uint32_t element, std::u16string_view name) const {
  if (!keptUtf8_) return FirstChildNamedOf(element, name);
  const Utf8Name utf8(name);
  return utf8.valid() ? FirstChildNamedOf(element, utf8.view()) : 0;
}

template <class Char>
uint32_t CXmlIndexDoc::FirstChildNamedOf(uint32_t element, std::basic_string_view<Char> name) const {
  if (element >= elements_.size()) return 0;
  const uint32_t first = elements_[element].firstChild;
  auto [entry, added] = childNames_.try_emplace(element);
  ChildNames& table = entry->second;
  if (added) {
    size_t count = 0;
    for (uint32_t child = first; child != 0; child = elements_[child].nextSibling) ++count;
    if (count > kWalkedChildren) {
      // Room for every child at once, so that the table is not rebuilt while it fills.
      table.slots.assign(std::bit_ceil(2 * count + 2), 0);
      // A run of siblings of one name is added once.
      std::basic_string_view<Char> previous;
      for (uint32_t child = first; child != 0; child = elements_[child].nextSibling) {
        const auto childName = RawName<Char>(child);
        if (child != first && SameName(childName, previous)) continue;
        AddChildName<Char>(table, child);
        previous = childName;
      }
    }
  }
  return FindChildName(table, first, name);
}

template <class Char>
uint32_t CXmlIndexDoc::FindChildName(const ChildNames& table, uint32_t first,
                                     std::basic_string_view<Char> name) const {
  if (table.slots.empty()) {
    for (uint32_t child = first; child != 0; child = elements_[child].nextSibling)
      if (HasRawName(child, name)) return child;
    return 0;
  }
  const size_t mask = table.slots.size() - 1;
  for (size_t i = NameHash(name) & mask; table.slots[i] != 0; i = (i + 1) & mask)
    if (SameName(RawName<Char>(table.slots[i]), name)) return table.slots[i];
  return 0;
}

bool CXmlIndexDoc::SeekChild(std::u16string_view name) {
  if (elements_.size() == 0) return false;  // nothing loaded: not even the document's own record
  if (current_ == 0) {
    current_ = elements_[0].firstChild;
    child_ = 0;
    if (current_ == 0) return false;
  }
  uint32_t candidate = 0;
  if (child_ == 0) {
    candidate = FirstChildNamed(current_, name);
  } else {
    // Going on after the current child: the next sibling of that name.
    for (candidate = elements_[child_].nextSibling; candidate != 0; candidate = elements_[candidate].nextSibling)
      if (HasTagName(candidate, name)) break;
  }
  if (candidate == 0) return false;
  child_ = candidate;
  nodeType_ = NodeType::kElement;
  return true;
}

bool CXmlIndexDoc::EnterChild() {
  if (child_ == 0 || nodeType_ != NodeType::kElement) return false;
  parent_ = current_;
  current_ = child_;
  child_ = 0;
  return true;
}

std::u16string CXmlIndexDoc::ChildText() const { return child_ ? ElementText(child_) : std::u16string(); }

std::u16string CXmlIndexDoc::ElementText(uint32_t element) const {
  if (element == 0 || element >= elements_.size()) return {};
  const XmlElement& e = elements_[element];
  if (e.firstChild != 0 || e.emptyElement) return {};
  const size_t contentStart = e.start + e.startTagLength;
  const size_t contentEnd = e.start + e.length - e.endTagLength;
  if (contentEnd <= contentStart) return {};
  // Only the texts asked for of a text kept in UTF-8 are turned into UTF-16.
  std::u16string decoded;
  std::u16string_view content;
  if (keptUtf8_) {
    const std::string_view bytes = std::string_view(utf8_).substr(contentStart, contentEnd - contentStart);
    if (IsPlainAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
    decoded = RawText(bytes);
    content = decoded;
  } else {
    content = std::u16string_view(text_.data() + contentStart, contentEnd - contentStart);
  }
  const bool markup = content.find(u'<') != std::u16string_view::npos;
  if (!markup && content.find(u'&') == std::u16string_view::npos) {  // nothing to unescape
    if (keptUtf8_) return decoded;
    return std::u16string(content);
  }
  if (!markup) return UnescapeText(content);

  std::u16string out;
  XmlTokenizer tokenizer(content);
  XmlToken token;
  while (tokenizer.Next(token)) {
    if (token.type == XmlNodeType::kText || token.type == XmlNodeType::kWhitespace)
      out += UnescapeText(content.substr(token.start, token.length));
    else if (token.type == XmlNodeType::kCData)
      out += content.substr(token.nameStart, token.nameLength);
  }
  return out;
}

}  // namespace t7
