/*
 * Holds the table of functions a mouse control can be given and builds the four-byte button words
 * sent for them. Lookups go by function code through FindFunction, and GetFunctionLabel turns the
 * label key of the row found into language text. The words of fixed functions are computed at
 * compile time by the small helpers, while those of key combinations and path actions are built at
 * run time from a virtual key or a slot index.
 */
#include "buttons/function_catalogue.h"

#include <algorithm>

#include "buttons/key_tables.h"
#include "text/language.h"

namespace t7 {

namespace {

using enum WordSource;
constexpr PerformedBy kMouse = PerformedBy::Mouse;
constexpr PerformedBy kComputer = PerformedBy::Computer;

// Mouse(0xF0) gives the bytes 01 00 F0 00, held as 0x00F00001.
constexpr uint32_t Mouse(uint8_t action) { return MakeWord(kWordMouseAction, 0, action, 0); }
// The 16-bit usage is split low byte first into b2 and b3, so 0xCD becomes 03 00 CD 00.
constexpr uint32_t Consumer(uint16_t usage) {
  return MakeWord(kWordConsumer, 0, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8));
}
constexpr uint32_t Key(uint8_t modifiers, uint8_t usage) { return MakeWord(kWordKey, modifiers, usage, 0); }
// Split in the same way as a consumer usage: 0x01C9 becomes 06 00 C9 01, held as 0x01C90006.
constexpr uint32_t Computer(uint16_t action) {
  return MakeWord(kWordComputerAction, 0, static_cast<uint8_t>(action), static_cast<uint8_t>(action >> 8));
}

// Each code appears once, because FindFunction stops at the first match, and must keep its value,
// because stored profiles refer to it. Rows whose source is not Fixed carry the word 0 only as a
// filler.
constexpr FunctionInfo kCatalogue[] = {
    {1, u"str_click", u"str_mousefun", Fixed, Mouse(0xF0), kMouse},
    {2, u"str_menu", u"str_mousefun", Fixed, Mouse(0xF1), kMouse},
    {4, u"str_middle", u"str_mousefun", Fixed, Mouse(0xF2), kMouse},
    {8, u"str_pre", u"str_mousefun", Fixed, Mouse(0xF4), kMouse},
    {16, u"str_back", u"str_mousefun", Fixed, Mouse(0xF3), kMouse},
    {11, u"str_scrollup", u"str_scrollup", Fixed, Mouse(0xF7), kMouse},
    {22, u"str_scrolldw", u"str_scrolldw", Fixed, Mouse(0xF8), kMouse},
    {kFunctionCombo, u"", u"str_combokey", ComboRecord, 0, kMouse},
    {kFunctionMacro, u"", u"str_mac_def", Macro, 0, kMouse},
    {kFunctionAction, u"", u"str_advance", ActionRecord, 0, kComputer},
    {32, u"str_PL", u"str_media", Fixed, Consumer(0xCD), kMouse},
    {33, u"str_stop", u"str_media", Fixed, Consumer(0xB7), kMouse},
    {34, u"str_pre_media", u"str_media", Fixed, Consumer(0xB6), kMouse},
    {35, u"str_next_media", u"str_media", Fixed, Consumer(0xB5), kMouse},
    {37, u"str_vol_up", u"str_media", Fixed, Consumer(0xE9), kMouse},
    {38, u"str_vol_dw", u"str_media", Fixed, Consumer(0xEA), kMouse},
    {39, u"str_mute", u"str_media", Fixed, Consumer(0xE2), kMouse},
    {64, u"str_cut", u"str_base_fun", Fixed, Key(kModCtrl, 0x1B), kMouse},
    {65, u"str_copy", u"str_base_fun", Fixed, Key(kModCtrl, 0x06), kMouse},
    {66, u"str_past", u"str_base_fun", Fixed, Key(kModCtrl, 0x19), kMouse},
    {67, u"str_undo", u"str_base_fun", Fixed, Key(kModCtrl, 0x1D), kMouse},
    {68, u"str_all", u"str_base_fun", Fixed, Key(kModCtrl, 0x04), kMouse},
    {69, u"str_find", u"str_base_fun", Fixed, Key(kModCtrl, 0x09), kMouse},
    {70, u"str_new", u"str_base_fun", Fixed, Key(kModCtrl, 0x11), kMouse},
    {71, u"str_print", u"str_base_fun", Fixed, Key(kModCtrl, 0x13), kMouse},
    {72, u"str_save", u"str_base_fun", Fixed, Key(kModCtrl, 0x16), kMouse},
    {81, u"str_close", u"str_base_fun", Fixed, Key(kModAlt, 0x3D), kMouse},
    {82, u"str_lock", u"str_base_fun", Fixed, Key(kModWin, 0x0F), kMouse},
    {84, u"str_run", u"str_base_fun", Fixed, Key(kModWin, 0x15), kMouse},
    {85, u"str_show", u"str_base_fun", Fixed, Key(kModWin, 0x07), kMouse},
    {116, u"str_screenshot_screen", u"str_screenshot", Fixed, Computer(0x01C9), kComputer},
    {117, u"str_screenshot_win", u"str_screenshot", Fixed, Computer(0x01CA), kComputer},
    {118, u"str_screenshot_area", u"str_screenshot", Fixed, Computer(0x01CB), kComputer},
    {122, u"str_win8_start", u"str_win8", Fixed, Key(kModWin, 0x00), kMouse},
    {123, u"str_win8_classic", u"str_win8", Fixed, Key(kModWin, 0x10), kMouse},
    {124, u"str_win8_switch", u"str_win8", Fixed, Key(kModAlt, 0x2B), kMouse},
    {125, u"str_win8_find", u"str_win8", Fixed, Key(kModWin, 0x14), kMouse},
    {126, u"str_win8_winp", u"str_win8", Fixed, Key(kModWin, 0x57), kMouse},
    {127, u"str_win8_winm", u"str_win8", Fixed, Key(kModWin, 0x56), kMouse},
    // Reach a slot only through a stored profile: labelled, and the control does nothing.
    {12, u"str_onekeystart", u"", Fixed, 0, kMouse},
    {86, u"str_zoomin", u"", Fixed, 0, kMouse},
    {87, u"str_zoomout", u"", Fixed, 0, kMouse},
    {121, u"str_disable", u"", Fixed, 0, kMouse},
    {133, u"str_dbclick", u"", Fixed, 0, kMouse},
};

}  // namespace

std::span<const FunctionInfo> FunctionCatalogue() { return kCatalogue; }

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const FunctionInfo* FindFunction(uint32_t code) {
  auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                         [code](const FunctionInfo& f) { return f.code == code; });
  return it == std::end(kCatalogue) ? nullptr : &*it;
}

std::u16string GetFunctionLabel(uint32_t code) {
  const FunctionInfo* f = FindFunction(code);
  if (!f || f->labelKey.empty()) return {};
  return LanguageText(f->labelKey);
}

// Ctrl with C (0x43) finds usage 0x06 and so gives the same word as the table's str_copy row.
uint32_t MakeComboWord(uint8_t modifiers, uint8_t virtualKey) {
  const uint8_t usage = VkToComboUsage(virtualKey);
  // Without modifiers, a key that has no usage gives the word 0.
  if (modifiers == 0) return MakeWord(kWordKey, 0, usage, 0);
  if (usage != 0) return MakeWord(kWordKey, modifiers, usage, 0);
  // No main key: the dominant modifier is sent as an ordinary key, Win over Alt over Ctrl
  // over Shift.
  uint8_t alone = 0;
  // Each later test overwrites the earlier ones, so the order of these lines is the priority: Ctrl
  // with Win passes through 0xE0 and ends at 0xE3.
  if (modifiers & kModShift) alone = 0xE1;
  if (modifiers & kModCtrl) alone = 0xE0;
  if (modifiers & kModAlt) alone = 0xE2;
  if (modifiers & kModWin) alone = 0xE3;
  // The modifier byte stays 0 because the modifier now travels as the key itself.
  return MakeWord(kWordKey, 0, alone, 0);
}

uint32_t MakeActionWord(uint8_t kind, uint8_t slotIndex) {
  // The action kinds lie 16 apart, so slots 0 to 6 cannot run into the next kind: kActionProgram
  // (0xD0) with slot 3 gives 06 00 D3 00.
  return MakeWord(kWordComputerAction, 0, static_cast<uint8_t>(kind + slotIndex), 0);
}

}  // namespace t7
