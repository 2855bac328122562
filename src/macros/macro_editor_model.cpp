/*
 * Keeps the macro editor's state without its window: the macro list, the selected macro's event
 * rows, the loop text and the recording flags. Choosing a macro fills the rows from the store
 * through ShowEvents. Edits change the rows and end in SaveEdit, which marks them unsaved and
 * calls Save to merge, build and store the record. Recorded keys arrive through KeyFromHook and
 * are stored when recording ends or another macro is selected.
 */
#include "macros/macro_editor_model.h"

#include <algorithm>
#include <string>

#include "buttons/key_tables.h"
#include "text/language.h"

namespace t7 {

namespace {
std::u16string NumberText(int32_t value) {
  std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The kind byte comes from stored data and may match no known kind, hence the optional.
std::optional<RowType> RowTypeOf(uint32_t event) {
  switch (static_cast<MacroEventKind>(MacroEventKindByte(event))) {
    case MacroEventKind::KeyUp: return RowType::KeyUp;
    case MacroEventKind::KeyDown: return RowType::KeyDown;
    case MacroEventKind::Delay: return RowType::Delay;
  }
  return std::nullopt;
}
}  // namespace

std::u16string EventRowText(const EventRow& row) {
  if (!row.IsKey()) return DelayRowText(row.value);
  return std::u16string(GetMacroKeyLabel(static_cast<uint8_t>(row.value)));
}

void MacroEditorModel::Initialise() {
  macroRows_ = store_.EnumMacros();
  selectedMacro_ = macroRows_.empty() ? std::nullopt : std::optional<size_t>(macroRows_.size() - 1);
  ShowEvents();
  // Remembering the row makes a later SelectMacro on it return early, without reloading.
  rememberedMacro_ = selectedMacro_;
}

void MacroEditorModel::ClearEvents() {
  eventRows_.clear();
  selectedEvent_.reset();
}

void MacroEditorModel::ShowEvents() {
  if (!selectedMacro_) return;
  ClearEvents();
  unsaved_ = false;
  loopTextTyped_ = false;
  std::optional<MacroRecord> record = store_.LoadMacro(macroRows_[*selectedMacro_].id);
  // A macro that has never been saved has no record: its rows stay empty and the caller sets the
  // loop text.
  if (!record) return;
  // kLoopSingleKeyDown is the mark BuildMacroRecord leaves for a lone key down, not a count to
  // show.
  loopText_ = record->loopCount == kLoopSingleKeyDown
                  ? u"1"
                  : NumberText(static_cast<int32_t>(record->loopCount));
  for (uint32_t event : record->events) {
    std::optional<RowType> type = RowTypeOf(event);
    // An unknown kind ends the load; the rows read before it stay.
    if (!type) {
      trace_(kNotValidItemTrace);
      break;
    }
    eventRows_.push_back({*type, MacroEventValue(event)});
  }
  if (!eventRows_.empty()) selectedEvent_ = eventRows_.size() - 1;
}

bool MacroEditorModel::SelectMacro(size_t row) {
  // After a deletion nothing is remembered, so the same index can be selected again and loads the
  // macro that moved into it.
  if (row >= macroRows_.size() || rememberedMacro_ == row) return false;
  bool endedRecording = recording_;
  if (recording_) {
    // Has to run before the selection moves: while recording, Save writes to the remembered row,
    // which is still the old macro.
    Save();
    recording_ = false;
  }
  selectedMacro_ = row;
  rememberedMacro_ = row;
  ShowEvents();
  if (eventRows_.empty()) loopText_ = u"1";
  return endedRecording;
}

// Both places are checked because a new row has no record in the store until its first save.
bool MacroEditorModel::IdTaken(uint32_t id) {
  for (const MacroListEntry& row : macroRows_) {
    if (row.id == id) return true;
  }
  return store_.LoadMacro(id).has_value();
}

bool MacroEditorModel::NewMacro(uint32_t tickCount) {
  if (macroRows_.size() > kMaxNewMacroRows) return false;
  // The tick count is just a starting point; the loop steps on from it, within the mask, until an
  // id is free.
  uint32_t id = tickCount & kMacroIdMask;
  while (IdTaken(id)) id = (id + 1) & kMacroIdMask;
  macroRows_.push_back({id, LanguageText(u"str_new_macro")});
  selectedMacro_ = macroRows_.size() - 1;
  rememberedMacro_ = selectedMacro_;
  ShowEvents();
  loopText_ = u"1";
  pauseSwitch_ = false;
  return true;
}

void MacroEditorModel::RenameMacroRow(size_t row, std::u16string_view text) {
  if (row >= macroRows_.size()) return;
  macroRows_[row].name = std::u16string(text);
  store_.RenameMacro(macroRows_[row].id, text);
}

std::optional<MacroDeleteResult> MacroEditorModel::DeleteSelectedMacro() {
  if (!selectedMacro_) return std::nullopt;
  size_t row = *selectedMacro_;
  MacroDeleteResult result = store_.DeleteMacro(macroRows_[row].id);
  // NotStored also removes the row, as a macro that was never saved exists only in the list.
  if (result == MacroDeleteResult::Deleted || result == MacroDeleteResult::NotStored) {
    macroRows_.erase(macroRows_.begin() + static_cast<std::ptrdiff_t>(row));
    selectedMacro_.reset();
    rememberedMacro_.reset();  // row indices behind the removed row have moved
  }
  ClearEvents();
  return result;
}

void MacroEditorModel::SelectEvent(std::optional<size_t> row) {
  selectedEvent_ = row && *row < eventRows_.size() ? row : std::nullopt;
}

void MacroEditorModel::DeleteSelectedEvent() {
  if (!selectedEvent_) return;
  eventRows_.erase(eventRows_.begin() + static_cast<std::ptrdiff_t>(*selectedEvent_));
  selectedEvent_.reset();
  // An empty list makes no record, so removing the last row leaves the stored macro as it was.
  if (!eventRows_.empty()) SaveEdit();
}

bool MacroEditorModel::InsertKeyPair(uint32_t virtualKey) {
  if (!selectedEvent_ || virtualKey == 0) return false;
  auto at = eventRows_.begin() + static_cast<std::ptrdiff_t>(*selectedEvent_);
  eventRows_.insert(at, {{RowType::KeyDown, virtualKey}, {RowType::KeyUp, virtualKey}});
  // The pair goes in front of the selected row and its key up becomes selected: with row 2
  // selected, key down lands at 2 and key up at 3.
  selectedEvent_ = *selectedEvent_ + 1;
  SaveEdit();
  return true;
}

std::optional<uint32_t> MacroEditorModel::PauseFromText(std::u16string_view text) const {
  // An empty box holds no number (the loop count alone reads it as 0).
  if (text.empty()) return std::nullopt;
  std::optional<int32_t> parsed = ParseDecimalText(text);
  if (!parsed || *parsed < 0) return std::nullopt;
  return std::min(static_cast<uint32_t>(*parsed), kMaxPauseValue);
}

bool MacroEditorModel::InsertPause(std::u16string_view text) {
  std::optional<uint32_t> pause = PauseFromText(text);
  // Row 0 is refused: the code below reads the row before the selection, and a leading delay would
  // not be stored anyway.
  if (!selectedEvent_ || !pause || *selectedEvent_ == 0) return false;
  size_t at = *selectedEvent_;
  // The pause joins a delay on either side of the insertion point, the earlier one first, so no
  // two delays end up adjacent: 50 inserted after a 100 ms row makes it 150.
  if (eventRows_[at - 1].type == RowType::Delay) {
    eventRows_[at - 1].value = AddDelays(eventRows_[at - 1].value, *pause);
  } else if (eventRows_[at].type == RowType::Delay) {
    eventRows_[at].value = AddDelays(eventRows_[at].value, *pause);
  } else {
    eventRows_.insert(eventRows_.begin() + static_cast<std::ptrdiff_t>(at),
                      {RowType::Delay, *pause});
  }
  // A merged pause keeps the selection where it was; a new row is selected as inserted.
  SaveEdit();
  return true;
}

bool MacroEditorModel::ModifyKey(uint32_t virtualKey) {
  if (!selectedEvent_ || virtualKey == 0 || !eventRows_[*selectedEvent_].IsKey()) return false;
  eventRows_[*selectedEvent_].value = virtualKey & kMacroValueMask;
  SaveEdit();
  return true;
}

bool MacroEditorModel::ModifyPause(std::u16string_view text) {
  std::optional<uint32_t> pause = PauseFromText(text);
  if (!selectedEvent_ || !pause || eventRows_[*selectedEvent_].IsKey()) return false;
  eventRows_[*selectedEvent_].value = *pause;
  SaveEdit();
  return true;
}

void MacroEditorModel::SetLoopText(std::u16string_view text) {
  loopText_ = std::u16string(text);
  loopTextTyped_ = true;
  SaveEdit();
}

// Corrects the text in the box and returns true when it changed. Empty text, "0" and text that
// does not parse become "1", and numbers above kMaxLoopText become that limit.
bool MacroEditorModel::CheckLoopText() {
  std::optional<int32_t> parsed = ParseDecimalText(loopText_);
  std::u16string checked = loopText_;
  if (!parsed || *parsed == 0) {
    checked = u"1";
  } else if (*parsed > kMaxLoopText) {
    checked = NumberText(kMaxLoopText);
  }
  if (checked == loopText_) return false;
  // Mending the text a stored record showed is no edit: the record stays as it is.
  if (loopTextTyped_) {
    SetLoopText(checked);
  } else {
    loopText_ = checked;
  }
  return true;
}

bool MacroEditorModel::StartRecording() {
  if (!selectedMacro_) return false;
  ClearEvents();
  recordedKeys_ = 0;
  // Zero stands for no earlier event, so the first recorded key gets no delay row before it.
  lastEventTime_ = 0;
  recording_ = true;
  return true;
}

void MacroEditorModel::EndRecording() {
  if (!selectedMacro_) return;
  // Save comes before the flag is cleared because it picks its target row by recording_.
  if (recording_ || unsaved_) Save();
  recording_ = false;
}

void MacroEditorModel::BeginKeyCapture(bool clearCapturedKey) {
  capturing_ = true;
  if (clearCapturedKey) capturedKey_ = 0;
}

HookKeyResult MacroEditorModel::KeyFromHook(uint32_t virtualKey, bool released,
                                            uint32_t tickCount) {
  // A held key repeats its key down; dropping an event equal to the last recorded one leaves a
  // single row per press.
  if (virtualKey == lastKey_ && released == lastUp_) return HookKeyResult::Ignored;
  if (capturing_) {
    capturedKey_ = virtualKey;
    return HookKeyResult::Captured;
  }
  // The limit counts keys alone; delay rows do not use it up.
  if (!recording_ || recordedKeys_ >= kMaxRecordedKeys) return HookKeyResult::Ignored;
  if (!pauseSwitch_) {
    if (lastEventTime_ != 0) {
      // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
      // ms.
      eventRows_.push_back({RowType::Delay, (tickCount - lastEventTime_) & kMacroValueMask});
    }
    lastEventTime_ = tickCount;
  }
  eventRows_.push_back(
      {released ? RowType::KeyUp : RowType::KeyDown, virtualKey & kMacroValueMask});
  selectedEvent_ = eventRows_.size() - 1;
  ++recordedKeys_;
  lastKey_ = virtualKey;
  lastUp_ = released;
  return HookKeyResult::Recorded;
}

bool MacroEditorModel::Save() {
  std::optional<size_t> target = recording_ ? rememberedMacro_ : selectedMacro_;
  if (!target || *target >= macroRows_.size()) return false;
  const MacroListEntry& macro = macroRows_[*target];
  std::optional<size_t> merged = MergeDelayRows(eventRows_);
  // Merging shifts the rows behind it, so the selection moves to the last merged row; without a
  // merge it stays.
  if (merged) selectedEvent_ = merged;
  std::optional<MacroRecord> record = BuildMacroRecord(eventRows_, loopText_, macro.id, macro.name);
  // With no rows there is no record, so the store is not touched and unsaved_ keeps its value.
  const bool saved = record && store_.SaveMacro(*record);
  if (saved) unsaved_ = false;
  return saved;
}

void MacroEditorModel::SaveEdit() {
  // Set before saving, so a failed save leaves it set and EndRecording tries again.
  unsaved_ = true;
  Save();
}

}  // namespace t7
