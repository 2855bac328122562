/*
 * Builds the assignment menu as a flat list and carries out the choice made from it. Top-level
 * items come first, and the items under them refer to them by index, so the list is only ever
 * appended to. A choice comes back as an item and a group; it may run a dialog, and then writes
 * function code, label and macro reference into the slot. Throughout, some slot other than the one
 * being changed must hold the left click.
 */
#include "buttons/button_menu.h"

#include "base/utf.h"
#include "buttons/function_catalogue.h"
#include "buttons/key_tables.h"
#include "text/language.h"

namespace t7 {

namespace {

struct ItemKey {
  uint32_t id;
  std::u16string_view key;
};

constexpr ItemKey kTopLevelItems[] = {
    {kGroupAdvance, u"str_advance"},         {kGroupBaseFunctions, u"str_base_fun"},
    {kGroupMouseFunctions, u"str_mousefun"}, {kGroupScreenshot, u"str_screenshot"},
    {kGroupMedia, u"str_media"},             {kGroupWin8, u"str_win8"},
};

// These ids name dialogs to run, not function codes; the slot gets kFunctionAction whichever is
// chosen.
constexpr ItemKey kAdvancedItems[] = {
    {kItemSound, u"str_advanced_sound"},
    {kItemProgram, u"str_advanced_exe"},
    {kItemFile, u"str_advanced_file"},
    {kItemFolder, u"str_advanced_dir"},
};
// The array order is the order shown, which is why 67 follows 72. In this and the mouse,
// screenshot, media and win8 tables the id is also the function code the slot receives.
constexpr ItemKey kBaseFunctionItems[] = {
    {64, u"str_cut"},  {65, u"str_copy"},  {66, u"str_past"}, {68, u"str_all"},
    {69, u"str_find"}, {70, u"str_new"},   {71, u"str_print"}, {72, u"str_save"},
    {67, u"str_undo"}, {81, u"str_close"}, {85, u"str_show"}, {82, u"str_lock"},
    {84, u"str_run"},
};
constexpr ItemKey kMouseFunctionItems[] = {
    {1, u"str_click"}, {4, u"str_middle"}, {2, u"str_menu"}, {8, u"str_pre"}, {16, u"str_back"},
};
constexpr ItemKey kScreenshotItems[] = {
    {116, u"str_screenshot_screen"},
    {117, u"str_screenshot_win"},
    {118, u"str_screenshot_area"},
};
constexpr ItemKey kMediaItems[] = {
    {32, u"str_PL"},     {33, u"str_stop"},   {34, u"str_pre_media"}, {35, u"str_next_media"},
    {37, u"str_vol_up"}, {38, u"str_vol_dw"}, {39, u"str_mute"},
};
constexpr ItemKey kWin8Items[] = {
    {122, u"str_win8_start"}, {123, u"str_win8_classic"}, {124, u"str_win8_switch"},
    {125, u"str_win8_find"},  {126, u"str_win8_winp"},    {127, u"str_win8_winm"},
};

constexpr FilePickRequest kSoundPick = {u".wav", u"*.wav", u"(*.wav)|*.wav||",
                                        u"c:\\Windows\\Media"};
constexpr FilePickRequest kProgramPick = {u".*", u"*.*", u"(*.*)|*.*||", u"c:\\Program Files"};
constexpr FilePickRequest kFilePick = {u".*", u"*.*", u"(*.*)|*.*||", u"D:\\"};

// Appends to a menu it does not own, which must outlive it. Parents are stored as indexes into the
// list, so nothing may be inserted or removed once an item has children.
class MenuBuilder {
 public:
  explicit MenuBuilder(AssignmentMenu& menu) : menu_(menu) {}

  // Appends a top-level item; its index is the parent of the items hung under it.
  uint32_t TopLevel(uint32_t id, std::u16string_view text) {
    Append(kTopLevelParent, id, text);
    return static_cast<uint32_t>(menu_.items.size() - 1);
  }
  void Under(uint32_t parent, uint32_t id, std::u16string_view text) { Append(parent, id, text); }
  template <size_t N>
  void UnderAll(uint32_t parent, const ItemKey (&items)[N]) {
    for (const ItemKey& item : items) Under(parent, item.id, LanguageText(item.key));
  }
  // Compares the parent as well, because child ids can equal group ids: the macro listed as item
  // 19 has the same id as kGroupAdvance.
  uint32_t IndexOf(uint32_t topLevelId) const {
    for (size_t i = 0; i < menu_.items.size(); ++i) {
      if (menu_.items[i].parent == kTopLevelParent && menu_.items[i].id == topLevelId) {
        return static_cast<uint32_t>(i);
      }
    }
    return kTopLevelParent;
  }

 private:
  void Append(uint32_t parent, uint32_t id, std::u16string_view text) {
    // Items past the capacity are dropped silently. The fullest menu has 9 top-level items, 21 in
    // the macro group and 38 in the other groups, 68 in all.
    if (menu_.items.size() >= kMenuCapacity) return;
    menu_.items.push_back({parent, id, CutMenuText(text)});
  }

  AssignmentMenu& menu_;
};

// Looks at every slot but the given one. With the left click on slot 0 alone, slots 1 to 6 can be
// changed and slot 0 cannot.
bool SlotHoldsLeftClickElsewhere(const ProfileRecord& profile, size_t slot) {
  for (size_t i = 0; i < kSlotCount; ++i) {
    if (i != slot && profile.buttons[i].functionCode == kFunctionLeftClick) return true;
  }
  return false;
}

}  // namespace

std::u16string CutMenuText(std::u16string_view text) {
  return std::u16string(CutUtf16(text, kMenuTextUnits));
}

// Adds all the top-level items first and then the children group by group, finding each parent
// through IndexOf. The scroll entries are offered only for slots 5 and 6.
AssignmentMenu BuildAssignmentMenu(size_t slot, CMacroStore& macros) {
  AssignmentMenu menu;
  MenuBuilder build(menu);
  if (slot == 5) build.TopLevel(kGroupScrollUp, LanguageText(u"str_scrollup"));
  if (slot == 6) build.TopLevel(kGroupScrollDown, LanguageText(u"str_scrolldw"));
  build.TopLevel(kGroupCombo, LanguageText(u"str_combokey"));

  CMacroStore::MacroPositions scan = macros.ListMacroPositions(kMenuListedMacros);
  // Decided once, since the group's heading and its children are added in separate steps.
  const bool macroGroup = !scan.positions.empty();
  if (macroGroup) build.TopLevel(kGroupMacro, LanguageText(u"str_mac_def"));
  for (const ItemKey& top : kTopLevelItems) build.TopLevel(top.id, LanguageText(top.key));

  if (macroGroup) {
    const uint32_t parent = build.IndexOf(kGroupMacro);
    for (size_t k = 1; k <= scan.positions.size(); ++k) {
      const std::optional<MacroListEntry>& listed = scan.positions[k - 1];
      // A position without a macro is skipped but keeps its number: with macros at 1 and 3, the
      // items are 1 and 3 and macroIds[2] stays 0.
      if (!listed) continue;
      build.Under(parent, static_cast<uint32_t>(k), listed->name);
      menu.macroIds[k] = listed->id;
    }
    if (scan.more) build.Under(parent, kItemMoreMacros, LanguageText(u"str_more"));
  }
  build.UnderAll(build.IndexOf(kGroupAdvance), kAdvancedItems);
  build.UnderAll(build.IndexOf(kGroupBaseFunctions), kBaseFunctionItems);
  build.UnderAll(build.IndexOf(kGroupMouseFunctions), kMouseFunctionItems);
  build.UnderAll(build.IndexOf(kGroupScreenshot), kScreenshotItems);
  build.UnderAll(build.IndexOf(kGroupMedia), kMediaItems);
  build.UnderAll(build.IndexOf(kGroupWin8), kWin8Items);
  return menu;
}

const FilePickRequest* FilePickForItem(uint32_t item) {
  switch (item) {
    case kItemSound: return &kSoundPick;
    case kItemProgram: return &kProgramPick;
    case kItemFile: return &kFilePick;
    default: return nullptr;
  }
}

uint8_t ActionKindForItem(uint32_t item) {
  switch (item) {
    case kItemSound: return kActionSound;
    case kItemProgram: return kActionProgram;
    case kItemFile: return kActionFile;
    case kItemFolder: return kActionFolder;
    default: return 0;
  }
}

// Checks the slot and the left-click rule, then acts by group. Choices that need a dialog fetch
// the shown profile afresh after it and check the rule again; the others write at once. Nothing is
// written before the last check has passed.
ChoiceOutcome ApplyMenuChoice(const AssignmentTarget& target, int slot,
                              const std::array<uint32_t, kMenuListedMacros + 1>& macroIds,
                              uint32_t item, uint32_t group) {
  if (slot < 0 || slot >= static_cast<int>(kSlotCount)) return ChoiceOutcome::Ignored;
  const size_t s = static_cast<size_t>(slot);
  // Tells the user why, and returns the outcome so that callers can refuse in one statement.
  auto refuse = [&](std::u16string_view key) {
    target.prompts.ShowInformation(target.owner, LanguageText(key), false);
    return ChoiceOutcome::Refused;
  };
  if (!SlotHoldsLeftClickElsewhere(target.shown().profile, s)) return refuse(u"str_msg1");
  // The profile a dialog's choice lands on, asked once the dialog is done; the left click
  // must stay on another control of that one.
  auto landing = [&]() -> std::optional<ShownProfile> {
    // While the dialog was open another profile may have come up, one whose only left click sits
    // on this very slot.
    ShownProfile shown = target.shown();
    if (!SlotHoldsLeftClickElsewhere(shown.profile, s)) return std::nullopt;
    return shown;
  };

  // A macro keeps its id and row; every other function clears them.
  auto assignMacro = [&](const ShownProfile& shown, uint32_t id, uint32_t position) {
    // Loaded before anything is written, so a macro that does not load leaves the slot as it was.
    // The load also supplies the label.
    std::optional<MacroRecord> macro = target.macros.LoadMacro(id);
    if (!macro) return ChoiceOutcome::Unchanged;
    ButtonSlot& button = shown.profile.buttons[s];
    button.functionCode = kFunctionMacro;
    shown.entry.macroIds[s] = id;
    button.macroPosition = position;
    button.label = macro->name;
    return ChoiceOutcome::Assigned;
  };
  auto assign = [&](const ShownProfile& shown, uint32_t code, std::u16string label) {
    ButtonSlot& button = shown.profile.buttons[s];
    button.functionCode = code;
    button.label = std::move(label);
    // Without this the slot would still refer to the macro it held before.
    shown.entry.macroIds[s] = 0;
    button.macroPosition = 0;
    return ChoiceOutcome::Assigned;
  };

  switch (group) {
    case kGroupCombo: {
      std::optional<FunctionRecord> combo = target.dialogs.RunComboDialog();
      if (!combo) return ChoiceOutcome::Unchanged;
      std::optional<ShownProfile> shown = landing();
      if (!shown) return refuse(u"str_msg1");
      // Replaces the whole function record, including any path stored by an earlier action.
      shown->profile.buttons[s].function = *combo;
      return assign(*shown, kFunctionCombo, KeyComboText(*combo, true, target.layout));
    }
    case kGroupMacro: {
      if (item == kItemMoreMacros) {
        // Opens on the row the slot holds now; 0, left by any other kind of function, selects
        // none.
        std::optional<MacroManagerChoice> chosen =
            target.dialogs.RunMacroManager(target.shown().profile.buttons[s].macroPosition);
        if (!chosen) return ChoiceOutcome::Unchanged;
        std::optional<ShownProfile> shown = landing();
        if (!shown) return refuse(u"str_msg1");
        return assignMacro(*shown, chosen->id, chosen->position);
      }
      // Also guards the index below: macroIds has 21 entries, of which 1 to 20 stand for listed
      // macros.
      if (item < 1 || item > kMenuListedMacros) return ChoiceOutcome::Ignored;
      // The item number doubles as the macro's position, since the menu numbers its macros from 1.
      return assignMacro(target.shown(), macroIds[item], item);
    }
    case kGroupAdvance: {
      const uint8_t kind = ActionKindForItem(item);
      if (kind == 0) return ChoiceOutcome::Ignored;
      const FilePickRequest* file = FilePickForItem(item);
      // Only the folder item has no file request, the unknown items having been turned away above.
      std::optional<std::u16string> path =
          file ? target.dialogs.PickFile(*file) : target.dialogs.PickFolder();
      if (!path) return ChoiceOutcome::Unchanged;
      // Kept, it would be cut at the next load; the slot would then run another path.
      if (path->size() > kLongestSlotPath) return refuse(u"str_path_too_long");
      std::optional<ShownProfile> shown = landing();
      if (!shown) return refuse(u"str_msg1");
      ButtonSlot& button = shown->profile.buttons[s];
      // The word carries the action kind and the slot number, while the path stays in the record
      // beside it.
      button.function.actionWord = MakeActionWord(kind, static_cast<uint8_t>(s));
      button.function.path = *path;
      return assign(*shown, kFunctionAction, *path);
    }
    case kGroupBaseFunctions:
    case kGroupMouseFunctions:
    case kGroupMedia:
    case kGroupScreenshot:
    case kGroupWin8:
      return assign(target.shown(), item, GetFunctionLabel(item));
    default:
      // The scroll entries have no items under them, so the group id itself is the function code.
      return assign(target.shown(), group, GetFunctionLabel(group));
  }
}

}  // namespace t7
