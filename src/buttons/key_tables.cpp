/*
 * Answers three questions about a virtual key from constant tables: its name for display, its HID
 * usage for a button word, and its short label for the macro editor. GetKeyName tries the fixed
 * names first and asks the keyboard layout only for keys that have none; KeyComboText joins such a
 * name to the modifier names. The usage and label lookups are linear searches in which the first
 * matching row wins, so row order matters wherever a key is listed twice. Nothing here changes at
 * run time.
 */
#include "buttons/key_tables.h"

#include <algorithm>

namespace t7 {

namespace {

constexpr std::u16string_view kSeparator = u" + ";

// Indexed by virtual key minus 0x70, so the order must follow the key codes.
constexpr std::u16string_view kFunctionKeyNames[] = {u"F1", u"F2", u"F3", u"F4",  u"F5",  u"F6",
                                                     u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};
// Indexed by virtual key minus 0x60; the brackets tell keypad digits from those of the main block.
constexpr std::u16string_view kKeypadDigitNames[] = {u"(0)", u"(1)", u"(2)", u"(3)", u"(4)",
                                                     u"(5)", u"(6)", u"(7)", u"(8)", u"(9)"};

// Keys with a fixed name; the others are named by the keyboard layout. A code named here
// with an empty text (0x00, 0xFF) has no name at all.
bool FixedKeyName(uint8_t vk, std::u16string_view& name) {
  // The range check keeps the index within 0 to 9: 0x65 gives index 5 and the name "(5)".
  if (vk >= 0x60 && vk <= 0x69) {
    name = kKeypadDigitNames[vk - 0x60];
    return true;
  }
  // Covers F1 to F12 only, as 0x73 gives index 3 and "F4"; F13 (0x7C) and above fall through to
  // the switch and end at its default.
  if (vk >= 0x70 && vk <= 0x7B) {
    name = kFunctionKeyNames[vk - 0x70];
    return true;
  }
  switch (vk) {
    // Still counts as found, so GetKeyName returns the empty text without asking the layout.
    case 0x00: case 0xFF: name = u""; break;
    case 0x08: name = u"Backspace"; break;
    case 0x09: name = u"Tab"; break;
    case 0x0C: name = u"Clr"; break;
    case 0x0D: case 0x2B: name = u"Enter"; break;
    case 0x10: name = u"Shift"; break;
    case 0x11: name = u"Ctrl"; break;
    case 0x12: name = u"Alt"; break;
    case 0x13: name = u"Pause"; break;
    case 0x14: name = u"CapsLock"; break;
    case 0x1B: name = u"Esc"; break;
    case 0x20: name = u"Space"; break;
    case 0x21: name = u"PageUp"; break;
    case 0x22: name = u"PageDown"; break;
    case 0x23: name = u"End"; break;
    case 0x24: name = u"Home"; break;
    case 0x25: name = u"Left"; break;
    case 0x26: name = u"Up"; break;
    case 0x27: name = u"Right"; break;
    case 0x28: name = u"Down"; break;
    case 0x29: name = u"Select"; break;
    case 0x2A: name = u"Print"; break;
    case 0x2C: name = u"PrtSc SysRq"; break;
    case 0x2D: name = u"Insert"; break;
    case 0x2E: name = u"Delete"; break;
    case 0x2F: name = u"Help"; break;
    case 0x5B: name = u"LWin"; break;
    case 0x5C: name = u"RWin"; break;
    case 0x5D: name = u"App"; break;
    case 0x6A: name = u"(*)"; break;
    case 0x6B: name = u"(+)"; break;
    case 0x6C: name = u"\\"; break;
    case 0x6D: name = u"(-)"; break;
    case 0x6E: name = u"(.)"; break;
    case 0x6F: name = u"(/)"; break;
    case 0x90: name = u"Numlock"; break;
    case 0x91: name = u"Scroll Lock"; break;
    case 0xA0: name = u"LShift"; break;
    case 0xA1: name = u"RShift"; break;
    case 0xA2: name = u"LCtrl"; break;
    case 0xA3: name = u"RCtrl"; break;
    case 0xA4: name = u"LAlt"; break;
    case 0xA5: name = u"RAlt"; break;
    case 0xC1: name = u"LButton"; break;
    case 0xC2: name = u"RButton"; break;
    case 0xC3: name = u"MButton"; break;
    // The name is left untouched here, so a caller may use it only after a true result.
    default: return false;
  }
  return true;
}

// Usage first, virtual key second. The one virtual key listed twice is 0x0D, and moving the keypad
// Enter row above Enter would change the usage sent for both from 0x28 to 0x58. The side-neutral
// codes 0x10, 0x11 and 0x12 have no row, so Shift, Ctrl and Alt get a usage only through their
// left and right codes.
constexpr ComboUsageRow kComboUsageRows[] = {
    {0x29, 0x1B},  // Esc
    {0x3A, 0x70},  // F1
    {0x3B, 0x71},  // F2
    {0x3C, 0x72},  // F3
    {0x3D, 0x73},  // F4
    {0x3E, 0x74},  // F5
    {0x3F, 0x75},  // F6
    {0x40, 0x76},  // F7
    {0x41, 0x77},  // F8
    {0x42, 0x78},  // F9
    {0x43, 0x79},  // F10
    {0x44, 0x7A},  // F11
    {0x45, 0x7B},  // F12
    {0x04, 0x41},  // A
    {0x05, 0x42},  // B
    {0x06, 0x43},  // C
    {0x07, 0x44},  // D
    {0x08, 0x45},  // E
    {0x09, 0x46},  // F
    {0x0A, 0x47},  // G
    {0x0B, 0x48},  // H
    {0x0C, 0x49},  // I
    {0x0D, 0x4A},  // J
    {0x0E, 0x4B},  // K
    {0x0F, 0x4C},  // L
    {0x10, 0x4D},  // M
    {0x11, 0x4E},  // N
    {0x12, 0x4F},  // O
    {0x13, 0x50},  // P
    {0x14, 0x51},  // Q
    {0x15, 0x52},  // R
    {0x16, 0x53},  // S
    {0x17, 0x54},  // T
    {0x18, 0x55},  // U
    {0x19, 0x56},  // V
    {0x1A, 0x57},  // W
    {0x1B, 0x58},  // X
    {0x1C, 0x59},  // Y
    {0x1D, 0x5A},  // Z
    {0x1E, 0x31},  // 1
    {0x1F, 0x32},  // 2
    {0x20, 0x33},  // 3
    {0x21, 0x34},  // 4
    {0x22, 0x35},  // 5
    {0x23, 0x36},  // 6
    {0x24, 0x37},  // 7
    {0x25, 0x38},  // 8
    {0x26, 0x39},  // 9
    {0x27, 0x30},  // 0
    {0x2B, 0x09},  // Tab
    {0x39, 0x14},  // CapsLock
    {0x28, 0x0D},  // Enter
    {0x2A, 0x08},  // Backspace
    {0x2C, 0x20},  // Space
    {0x2F, 0xDB},  // [
    {0x30, 0xDD},  // ]
    {0x31, 0xDC},  // backslash
    {0x33, 0xBA},  // ;
    {0x34, 0xDE},  // '
    {0x36, 0xBC},  // ,
    {0x37, 0xBE},  // .
    {0x38, 0xBF},  // /
    {0x35, 0xC0},  // `
    {0x2E, 0xBB},  // =
    {0x2D, 0xBD},  // -
    {0x46, 0x2C},  // PrintScreen
    {0x47, 0x91},  // ScrollLock
    {0x48, 0x13},  // Pause
    {0x49, 0x2D},  // Insert
    {0x4A, 0x24},  // Home
    {0x4B, 0x21},  // PageUp
    {0x4C, 0x2E},  // Delete
    {0x4D, 0x23},  // End
    {0x4E, 0x22},  // PageDown
    {0x52, 0x26},  // Up
    {0x51, 0x28},  // Down
    {0x50, 0x25},  // Left
    {0x4F, 0x27},  // Right
    {0x59, 0x61},  // keypad 1
    {0x5A, 0x62},  // keypad 2
    {0x5B, 0x63},  // keypad 3
    {0x5C, 0x64},  // keypad 4
    {0x5D, 0x65},  // keypad 5
    {0x5E, 0x66},  // keypad 6
    {0x5F, 0x67},  // keypad 7
    {0x60, 0x68},  // keypad 8
    {0x61, 0x69},  // keypad 9
    {0x62, 0x60},  // keypad 0
    {0x57, 0x6B},  // keypad +
    {0x56, 0x6D},  // keypad -
    {0x55, 0x6A},  // keypad *
    {0x54, 0x6F},  // keypad /
    {0x53, 0x90},  // NumLock
    {0x58, 0x0D},  // keypad Enter, never reached: 0x0D matches Enter first
    {0x63, 0x6E},  // keypad .
    {0xE0, 0xA2},  // left Ctrl
    {0xE1, 0xA0},  // left Shift
    {0xE2, 0xA4},  // left Alt
    {0xE3, 0x5B},  // left Win
    {0xE4, 0xA3},  // right Ctrl
    {0xE5, 0xA1},  // right Shift
    {0xE6, 0xA5},  // right Alt
    {0xE7, 0x5C},  // right Win
    {0x65, 0x5D},  // Apps
};
// Stops the build when a row is lost or added by accident; a deliberate change must update the
// number, and the count stated in the header with it.
static_assert(std::size(kComboUsageRows) == 104);

// These texts are separate from those of FixedKeyName and differ from them in places: 0x14 is
// "Cap" here but "CapsLock" there, and 0x61 is "NUM 1" here but "(1)" there. A change to one table
// therefore does not carry over to the other.
constexpr MacroKeyLabel kMacroKeyLabels[] = {
    {0x41, u"A"},
    {0x42, u"B"},
    {0x43, u"C"},
    {0x44, u"D"},
    {0x45, u"E"},
    {0x46, u"F"},
    {0x47, u"G"},
    {0x48, u"H"},
    {0x49, u"I"},
    {0x4A, u"J"},
    {0x4B, u"K"},
    {0x4C, u"L"},
    {0x4D, u"M"},
    {0x4E, u"N"},
    {0x4F, u"O"},
    {0x50, u"P"},
    {0x51, u"Q"},
    {0x52, u"R"},
    {0x53, u"S"},
    {0x54, u"T"},
    {0x55, u"U"},
    {0x56, u"V"},
    {0x57, u"W"},
    {0x58, u"X"},
    {0x59, u"Y"},
    {0x5A, u"Z"},
    {0x30, u"0"},
    {0x31, u"1"},
    {0x32, u"2"},
    {0x33, u"3"},
    {0x34, u"4"},
    {0x35, u"5"},
    {0x36, u"6"},
    {0x37, u"7"},
    {0x38, u"8"},
    {0x39, u"9"},
    {0xC0, u"~"},
    {0xBD, u"-"},
    {0xBB, u"="},
    {0x08, u"Backspace"},
    {0xDC, u"|"},
    {0xDB, u"["},
    {0xDD, u"]"},
    {0xBA, u";"},
    {0xDE, u"'"},
    {0x0D, u"Enter"},
    {0xBC, u"<"},
    {0xBE, u">"},
    {0xBF, u"?"},
    {0x09, u"Tab"},
    {0x14, u"Cap"},
    {0xA0, u"L_Shift"},
    {0xA2, u"L_Ctrl"},
    {0xA4, u"L_Alt"},
    {0x5B, u"L_Win"},
    {0xA1, u"R_Shift"},
    {0xA3, u"R_Ctrl"},
    {0xA5, u"R_Alt"},
    {0x5C, u"R_Win"},
    {0x20, u"Space"},
    {0x1B, u"ESC"},
    {0x70, u"F1"},
    {0x71, u"F2"},
    {0x72, u"F3"},
    {0x73, u"F4"},
    {0x74, u"F5"},
    {0x75, u"F6"},
    {0x76, u"F7"},
    {0x77, u"F8"},
    {0x78, u"F9"},
    {0x79, u"F10"},
    {0x7A, u"F11"},
    {0x7B, u"F12"},
    {0x61, u"NUM 1"},
    {0x62, u"NUM 2"},
    {0x63, u"NUM 3"},
    {0x64, u"NUM 4"},
    {0x65, u"NUM 5"},
    {0x66, u"NUM 6"},
    {0x67, u"NUM 7"},
    {0x68, u"NUM 8"},
    {0x69, u"NUM 9"},
    {0x60, u"NUM 0"},
    {0x6D, u"NUM -"},
    {0x6B, u"NUM +"},
    {0x6A, u"NUM *"},
    {0x6F, u"NUM /"},
    {0x6C, u"NUM Enter"},
    {0x6E, u"NUM Del"},
    {0x90, u"NUM Lock"},
    {0x2A, u"Print"},
    {0x91, u"Scroll"},
    {0x13, u"Pause"},
    {0x2D, u"Insert"},
    {0x24, u"Home"},
    {0x2E, u"Delete"},
    {0x23, u"End"},
    {0x21, u"Page Up"},
    {0x22, u"Page Down"},
    {0x26, u"UP"},
    {0x28, u"DOWN"},
    {0x25, u"LEFT"},
    {0x27, u"RIGHT"},
};

// The separator goes in front of every part but the first, so the text never starts with one:
// "Ctrl" followed by "Alt" gives "Ctrl + Alt".
void AppendPart(std::u16string& text, std::u16string_view part) {
  if (!text.empty()) text += kSeparator;
  text += part;
}

}  // namespace

// For 0x43 there is no fixed name, so a US layout supplies 'c' and the result is "C"; for 0x70 the
// fixed "F1" is returned and the layout is not consulted.
std::u16string GetKeyName(uint8_t virtualKey, const KeyboardLayout& layout) {
  std::u16string_view fixed;
  if (FixedKeyName(virtualKey, fixed)) return std::u16string(fixed);
  uint8_t c = layout.UnshiftedCharacter(virtualKey);
  // A character of 0 means the layout produces nothing, and the name must then be empty rather
  // than hold a null character.
  if (c == 0) return {};
  // The layout reports the unshifted character, which is lower case for letters. Only a to z are
  // raised; digits, punctuation and codes above 0x7F pass unchanged.
  if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
  return std::u16string(1, static_cast<char16_t>(c));
}

// Ctrl and Shift with key 0x70 give "Ctrl + Shift + F1". The modifiers always come in the order
// Ctrl, Alt, Shift, Win, whatever order they were pressed in, because the record holds only bits.
std::u16string KeyComboText(const FunctionRecord& record, bool showModifiers,
                            const KeyboardLayout& layout) {
  std::u16string text;
  if (showModifiers) {
    if (record.modifiers & kModCtrl) AppendPart(text, u"Ctrl");
    if (record.modifiers & kModAlt) AppendPart(text, u"Alt");
    if (record.modifiers & kModShift) AppendPart(text, u"Shift");
    if (record.modifiers & kModWin) AppendPart(text, u"Win");
  }
  // Key 0 means that no main key was chosen; without this test its empty name would leave a
  // separator hanging after the modifiers.
  if (record.key != 0) AppendPart(text, GetKeyName(record.key, layout));
  return text;
}

std::span<const ComboUsageRow> ComboUsageTable() { return kComboUsageRows; }

// 0x41 gives 0x04, the usage of A. No row holds usage 0, so MakeComboWord can take 0 to mean that
// the key has no usage.
uint8_t VkToComboUsage(uint8_t virtualKey) {
  auto it = std::find_if(std::begin(kComboUsageRows), std::end(kComboUsageRows),
                         [virtualKey](const ComboUsageRow& r) { return r.virtualKey == virtualKey; });
  return it == std::end(kComboUsageRows) ? 0 : it->usage;
}

std::span<const MacroKeyLabel> MacroKeyLabels() { return kMacroKeyLabels; }

// The view points at a string literal, so it stays valid after the call and the caller need not
// copy it.
std::u16string_view GetMacroKeyLabel(uint8_t keyCode) {
  auto it = std::find_if(std::begin(kMacroKeyLabels), std::end(kMacroKeyLabels),
                         [keyCode](const MacroKeyLabel& r) { return r.keyCode == keyCode; });
  return it == std::end(kMacroKeyLabels) ? std::u16string_view{} : it->label;
}

}  // namespace t7
