// Character references in element text: "&name;", "&#65;" and "&#x41;".
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace t7 {

struct NamedReference {
  std::u16string_view name;  // as HTML 4.01 spells it
  char16_t character;
};

// Everything is copied except well-formed references; a malformed or unknown reference, or
// one that gives 0, is copied literally.
std::u16string UnescapeText(std::u16string_view text);

// The character of a named reference (the name without "&" and ";"), or 0. An exact spelling
// wins; otherwise the name is compared in lower case, and where two names differ only in case
// the capitalised one wins (so "AMP" gives "&" and "EACUTE" gives "É").
char16_t LookupNamedReference(std::u16string_view name);

// The 252 named references of HTML 4.01 and "apos".
std::span<const NamedReference> NamedReferences();

}  // namespace t7
