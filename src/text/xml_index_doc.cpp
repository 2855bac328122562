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

}  // namespace

void XmlElementIndex::Reserve(uint64_t records) {
  records = std::min<uint64_t>(records, std::numeric_limits<uint32_t>::max());
  while (capacity_ < records) {
    if (!blocks_.empty() && blocks_.back().size() < kBlockSize) {
      auto& last = blocks_.back();
      const uint64_t wanted = last.size() + (records - capacity_);
      last.resize(static_cast<size_t>(std::min<uint64_t>(kBlockSize, wanted)));
    } else {
      blocks_.emplace_back(static_cast<size_t>(std::min<uint64_t>(kBlockSize, records - capacity_)));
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
  notWellFormed_ = false;
  problem_.clear();
  Rewind();

  // Open elements, innermost last (the document node is not one), each with the count of open
  // elements of its name: an end tag that names none of them is rejected at once instead of
  // after a walk over every open element.
  struct OpenElement {
    uint32_t element;
    uint32_t* openWithName;
  };
  std::vector<OpenElement> open;
  std::unordered_map<std::u16string_view, uint32_t> openNames;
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
        appendChild(open.empty() ? 0 : open.back().element, element);
        if (!token.emptyElement) {
          uint32_t& count = openNames[TagName(element)];
          ++count;
          open.push_back({element, &count});
        }
        break;
      }
      case XmlNodeType::kEndTag: {
        const std::u16string_view name(text_.data() + token.nameStart, token.nameLength);
        const bool innermost = !open.empty() && HasTagName(open.back().element, name);
        if (!innermost) {
          const auto count = openNames.find(name);
          if (count == openNames.end() || count->second == 0) {
            Problem(u"No start tag for end tag '" + std::u16string(name) + u"' at offset " +
                    OffsetText(token.start));
            break;
          }
          const uint32_t inner = open.back().element;
          Problem(u"End tag '" + std::u16string(name) + u"' at offset " + OffsetText(token.start) +
                  u" does not match start tag '" + std::u16string(TagName(inner)) + u"' at offset " +
                  OffsetText(elements_[inner].start));
          while (!HasTagName(open.back().element, name)) {
            closeNotEnded(open.back().element, token.start);
            --*open.back().openWithName;
            open.pop_back();
          }
        }
        XmlElement& e = elements_[open.back().element];
        e.endTagLength = static_cast<uint32_t>(token.length);
        e.length = static_cast<uint32_t>(token.start + token.length - e.start);
        --*open.back().openWithName;
        open.pop_back();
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
  return e.nameLength == name.size() && std::u16string_view(text_.data() + e.start + 1, e.nameLength) == name;
}

bool CXmlIndexDoc::SeekChild(std::u16string_view name) {
  if (current_ == 0) {
    current_ = elements_[0].firstChild;
    child_ = 0;
    if (current_ == 0) return false;
  }
  uint32_t candidate = child_ ? elements_[child_].nextSibling : elements_[current_].firstChild;
  for (; candidate != 0; candidate = elements_[candidate].nextSibling) {
    if (HasTagName(candidate, name)) {
      child_ = candidate;
      nodeType_ = NodeType::kElement;
      return true;
    }
  }
  return false;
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
