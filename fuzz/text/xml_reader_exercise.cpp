/*
 * Loads arbitrary bytes into the XML reader, checks the index it builds, then uses that index for
 * element texts, language lookups and a walk down the tree. The index is checked even when the
 * document is not well formed, and before anything navigates by it.
 */
#include "fuzz/text/xml_reader_exercise.h"

#include <string_view>

#include "text/language.h"
#include "text/xml_index_doc.h"

namespace t7::fuzz {

namespace {

// Every element lies inside the text and inside its parent, and the sibling links agree.
bool IndexIsSound(const CXmlIndexDoc& doc) {
  const auto& elements = doc.Elements();
  const size_t textLength = doc.TextLength();
  for (uint32_t i = 1; i < elements.size(); ++i) {
    const XmlElement& e = elements[i];
    if (static_cast<size_t>(e.start) + e.length > textLength) return false;
    if (e.startTagLength + e.endTagLength > e.length && !e.emptyElement && !e.notEnded) return false;
    // A parent comes before its children in the array, so its depth has been checked by the time a
    // child is compared with it.
    if (e.parent >= i || e.depth != elements[e.parent].depth + 1) return false;
    const XmlElement& parent = elements[e.parent];
    if (e.parent != 0 && (e.start < parent.start || e.start + e.length > parent.start + parent.length))
      return false;
    // Sibling links may only point forwards, so following them cannot loop; 0 ends the chain.
    if (e.nextSibling != 0 && (e.nextSibling <= i || elements[e.nextSibling].parent != e.parent))
      return false;
  }
  return true;
}

}  // namespace

bool ExerciseXmlReader(const uint8_t* data, size_t size) {
  CXmlIndexDoc doc;
  doc.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const bool wellFormed = doc.BuildIndex();
  // Element 0 does not count as content, so a well-formed document needs at least two entries.
  if (wellFormed && doc.Elements().size() < 2) return false;
  if (!IndexIsSound(doc)) return false;
  for (uint32_t i = 1; i < doc.Elements().size(); ++i) (void)doc.ElementText(i);
  for (const auto key : LanguageKeys()) (void)LookupText(doc, key);
  doc.Rewind();
  // Each pass looks up the first child by its name and enters the match, going one level deeper.
  while (doc.SeekChild(doc.TagName(doc.Elements()[doc.CurrentElement()].firstChild)) && doc.EnterChild()) {
    (void)doc.ChildText();
  }
  return true;
}

}  // namespace t7::fuzz
