// The assignment menu of the mouse page: which items it offers a slot, in which order and
// under which top-level item, and what a choice writes into the slot. The page only shows the
// items and runs the dialogs a choice asks for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buttons/keyboard_layout.h"
#include "buttons/path_picker.h"
#include "config/profile_record.h"
#include "config/prompts.h"
#include "macros/macro_store.h"

namespace t7 {

inline constexpr uint32_t kTopLevelParent = 255;
inline constexpr size_t kMenuTextUnits = 39;  // the item text field holds 40 with its NUL
inline constexpr size_t kMenuCapacity = 200;
inline constexpr size_t kMenuListedMacros = 20;

// Top-level items (their ids are the groups a choice reports).
inline constexpr uint32_t kGroupScrollUp = 11;
inline constexpr uint32_t kGroupScrollDown = 22;
inline constexpr uint32_t kGroupCombo = 5;
inline constexpr uint32_t kGroupMacro = 6;
inline constexpr uint32_t kGroupAdvance = 19;
inline constexpr uint32_t kGroupBaseFunctions = 20;
inline constexpr uint32_t kGroupMouseFunctions = 18;
inline constexpr uint32_t kGroupScreenshot = 119;
inline constexpr uint32_t kGroupMedia = 21;
inline constexpr uint32_t kGroupWin8 = 120;

// Items of the advanced group and the macro group's last item.
inline constexpr uint32_t kItemSound = 128;
inline constexpr uint32_t kItemProgram = 129;
inline constexpr uint32_t kItemFile = 130;
inline constexpr uint32_t kItemFolder = 131;
inline constexpr uint32_t kItemMoreMacros = 132;

struct AssignmentMenuItem {
  uint32_t parent = kTopLevelParent;  // else the index of its top-level item in the list
  uint32_t id = 0;
  std::u16string text;  // at most kMenuTextUnits units
  bool operator==(const AssignmentMenuItem&) const = default;
};

struct AssignmentMenu {
  std::vector<AssignmentMenuItem> items;
  // Entry k (1..20) is the id of the macro listed as item k; 0 where none is listed.
  std::array<uint32_t, kMenuListedMacros + 1> macroIds{};
};

// The first 39 code units of an item text, never half of a surrogate pair.
std::u16string CutMenuText(std::u16string_view text);

// The menu of slot 0..6, built afresh: the language texts of the items and the macros the
// store lists now.
AssignmentMenu BuildAssignmentMenu(size_t slot, CMacroStore& macros);

// The row the macro manager returned: the macro's id and its 1-based row.
struct MacroManagerChoice {
  uint32_t id = 0;
  uint32_t position = 0;
};

// The modal dialogs a choice may run; each returns nothing when the user cancels.
class AssignmentDialogs : public PathPicker {
 public:
  // The key-combination dialog's 536-byte record.
  virtual std::optional<FunctionRecord> RunComboDialog() = 0;
  // The macro manager, preselecting the row at `initialPosition` (1-based, 0 for none).
  virtual std::optional<MacroManagerChoice> RunMacroManager(uint32_t initialPosition) = 0;
};

// The file picker of item 128..130; nullptr for any other item (131 browses for a folder).
const FilePickRequest* FilePickForItem(uint32_t item);
// What a path item stores: the action kind of item 128..131, 0 for any other.
uint8_t ActionKindForItem(uint32_t item);

// The longest path a slot keeps: its fixed field holds one unit more, for the terminator.
inline constexpr size_t kLongestSlotPath = kStringUnits - 1;

enum class ChoiceOutcome {
  Ignored,   // no slot's menu was open, or the choice names nothing
  Refused,   // the choice cannot be kept (no other slot keeps the left click, str_msg1; or
             // a path longer than the slot holds, str_path_too_long): shown, nothing changed
  Unchanged, // the dialog was cancelled or the macro does not load
  Assigned,  // the slot has its new function and label
};

// The record of the profile shown now and its table entry (which keeps the slots' macro ids).
struct ShownProfile {
  ProfileRecord& profile;
  ProfileEntry& entry;
};

struct AssignmentTarget {
  // Asked before the choice and again after each dialog returns: a dialog's modal loop runs
  // the window's other messages meanwhile, so the choice is written where it lands then.
  std::function<ShownProfile()> shown;
  CMacroStore& macros;
  const KeyboardLayout& layout;
  AssignmentDialogs& dialogs;
  Prompts& prompts;
  OwnerWindow owner = nullptr;
};

// Carries out the choice of item `item` under top-level item `group` for slot `slot` (any
// value; only 0..6 has a menu), with the macro table of the menu that was shown.
ChoiceOutcome ApplyMenuChoice(const AssignmentTarget& target, int slot,
                              const std::array<uint32_t, kMenuListedMacros + 1>& macroIds,
                              uint32_t item, uint32_t group);

}  // namespace t7
