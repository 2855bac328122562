#include "text/xml_index_doc.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "text/file_bytes.h"
#include "text/xml_file_decoding.h"
#include "text/xml_tokenizer.h"
#include "text/xml_unescape.h"

namespace t7 {

namespace {

// Offsets are 32-bit; a longer text is cut there (no language file comes near it).
constexpr size_t kMaxTextLength = std::numeric_limits<uint32_t>::max() / 2;

std::u16string OffsetText(size_t offset) { return AsciiText(std::to_string(offset)); }

// Up to this many children of an element are walked to find one by name; an element with
// more gets a table of its children's names the first time it is asked.
constexpr size_t kWalkedChildren = 8;

uint32_t NameHash(std::u16string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a over the code units
  for (const char16_t c : name) h = (h ^ c) * 16777619u;
  return h;
}

// Tag names are short: compared in place, without a library call.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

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
  DecodedText decoded = DecodeTextFile(bytes);
  text_ = std::move(decoded.text);
  if (text_.size() > kMaxTextLength) text_.resize(kMaxTextLength);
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

void CXmlIndexDoc::Problem(std::u16string text) {
  if (!notWellFormed_) problem_ = std::move(text);
  notWellFormed_ = true;
}

bool CXmlIndexDoc::BuildIndex() {
  elements_.Reset(text_.size());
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
    std::u16string_view name;
    uint32_t* openWithName;  // while counting by name
  };
  std::vector<OpenElement> open;
  std::unordered_map<std::u16string_view, uint32_t> openNames;
  bool countingNames = false;
  auto push = [&](uint32_t element) {
    const std::u16string_view name = TagName(element);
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
  auto anyOpenNamed = [&](std::u16string_view name) {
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
  std::u16string_view previousRootChild;
  auto noteRootChild = [&](uint32_t child) {
    if (!rootNames) {
      rootNames = &childNames_[elements_[0].firstChild];
    } else if (SameName(TagName(child), previousRootChild)) {
      return;  // a run of siblings of one name is added once
    }
    AddChildName(*rootNames, child);
    previousRootChild = TagName(child);
  };
  auto closeNotEnded = [&](uint32_t element, size_t end) {
    XmlElement& e = elements_[element];
    e.length = static_cast<uint32_t>(end - e.start);
    e.notEnded = true;
  };

  XmlTokenizer tokenizer(text_);
  XmlToken token;
  while (tokenizer.Next(token)) {
    switch (token.type) {
      case XmlNodeType::kError:
        Problem(std::move(token.problem));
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
        const std::u16string_view name(text_.data() + token.nameStart, token.nameLength);
        const bool innermost = !open.empty() && SameName(open.back().name, name);
        if (!innermost) {
          if (!anyOpenNamed(name)) {
            Problem(u"No start tag for end tag '" + std::u16string(name) + u"' at offset " +
                    OffsetText(token.start));
            break;
          }
          const uint32_t inner = open.back().element;
          Problem(u"End tag '" + std::u16string(name) + u"' at offset " + OffsetText(token.start) +
                  u" does not match start tag '" + std::u16string(TagName(inner)) + u"' at offset " +
                  OffsetText(elements_[inner].start));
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
    Problem(u"Element '" + std::u16string(TagName(it->element)) + u"' at offset " +
            OffsetText(elements_[it->element].start) + u" not ended");
    closeNotEnded(it->element, text_.size());
  }

  const uint32_t root = elements_[0].firstChild;
  if (text_.empty()) {
    Problem(u"Empty document");
  } else if (root == 0) {
    Problem(u"No root element");
  } else if (elements_[root].nextSibling != 0) {
    Problem(u"Root element has sibling");
  }

  result_ = loadDiagnostic_;
  if (!problem_.empty()) result_ += (result_.empty() ? u"" : u" ") + problem_;
  return !notWellFormed_;
}

void CXmlIndexDoc::Rewind() {
  parent_ = current_ = child_ = 0;
  nodeType_ = NodeType::kNone;
}

std::u16string_view CXmlIndexDoc::TagName(uint32_t element) const {
  if (element == 0 || element >= elements_.size()) return {};
  const XmlElement& e = elements_[element];
  return std::u16string_view(text_.data() + e.start + 1, e.nameLength);
}

bool CXmlIndexDoc::HasTagName(uint32_t element, std::u16string_view name) const {
  if (element == 0 || element >= elements_.size()) return false;
  const XmlElement& e = elements_[element];
  return SameName(std::u16string_view(text_.data() + e.start + 1, e.nameLength), name);
}

void CXmlIndexDoc::AddChildName(ChildNames& table, uint32_t child) const {
  if (2 * (table.used + 1) > table.slots.size()) {
    std::vector<uint32_t> old = std::move(table.slots);
    table.slots.assign(std::max<size_t>(16, 2 * old.size()), 0);
    table.used = 0;
    for (const uint32_t kept : old)
      if (kept != 0) AddChildName(table, kept);
  }
  const std::u16string_view name = TagName(child);
  const size_t mask = table.slots.size() - 1;
  size_t i = NameHash(name) & mask;
  while (table.slots[i] != 0) {
    if (SameName(TagName(table.slots[i]), name)) return;  // the first child of a name stays
    i = (i + 1) & mask;
  }
  table.slots[i] = child;
  ++table.used;
}

uint32_t CXmlIndexDoc::FirstChildNamed(uint32_t element, std::u16string_view name) const {
  if (element >= elements_.size()) return 0;
  const uint32_t first = elements_[element].firstChild;
  auto [entry, added] = childNames_.try_emplace(element);
  ChildNames& table = entry->second;
  if (added) {
    // A run of siblings of one name is added once.
    size_t count = 0;
    std::u16string_view previous;
    for (uint32_t child = first; child != 0; child = elements_[child].nextSibling, ++count) {
      const std::u16string_view childName = TagName(child);
      if (child != first && SameName(childName, previous)) continue;
      AddChildName(table, child);
      previous = childName;
    }
    if (count <= kWalkedChildren) table = ChildNames{};
  }
  return FindChildName(table, first, name);
}

uint32_t CXmlIndexDoc::FindChildName(const ChildNames& table, uint32_t first, std::u16string_view name) const {
  if (table.slots.empty()) {
    for (uint32_t child = first; child != 0; child = elements_[child].nextSibling)
      if (HasTagName(child, name)) return child;
    return 0;
  }
  const size_t mask = table.slots.size() - 1;
  for (size_t i = NameHash(name) & mask; table.slots[i] != 0; i = (i + 1) & mask)
    if (SameName(TagName(table.slots[i]), name)) return table.slots[i];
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
  const std::u16string_view content(text_.data() + contentStart, contentEnd - contentStart);
  if (content.find(u'<') == std::u16string_view::npos) return UnescapeText(content);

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
