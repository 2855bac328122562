// Accessible names of the skinned controls. The controls draw their texts themselves, so a
// screen reader learns what each one is from its window text, which no paint code draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace t7::controls {

// The window text that carries `name`: every '&' doubled, so that the dialog manager takes
// no letter of a name for a mnemonic and the name reads back as it is.
std::u16string NameAsWindowText(std::u16string_view name);

// The language's words for the three channels of a colour.
struct ChannelWords {
  std::u16string_view red;
  std::u16string_view green;
  std::u16string_view blue;
};

// A colour value (0x00BBGGRR) as "Red 250, Green 5, Blue 126" in the given words; when any
// word is missing, as "R 250, G 5, B 126".
std::u16string ColourName(uint32_t colour, const ChannelWords& words);

// What a control sets and its value: "Pointer speed 10"; the bare number without a label.
std::u16string LabelledValue(std::u16string_view label, long long value);

// A name with a detail after it: "Custom colour, Red 255, Green 0, Blue 0"; the detail alone
// without a name.
std::u16string NameWithDetail(std::u16string_view name, std::u16string_view detail);

}  // namespace t7::controls
