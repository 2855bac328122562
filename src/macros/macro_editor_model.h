// The macro page as data: the macro list, the event list of the selected macro, the loop-count
// text and the recorder, with every operation the page performs on them. The page draws this
// model, forwards clicks and hook keys to it, and drives the hook library and captions itself.
// Texts the model sets (the loop count when a macro is shown) do not count as user edits: the
// page must not answer them with SetLoopText.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "macros/macro_builder.h"
#include "macros/macro_store.h"

namespace t7 {

inline constexpr size_t kMaxNewMacroRows = 100;    // a new macro is refused above this
inline constexpr uint32_t kMaxRecordedKeys = 159;  // per recording
inline constexpr uint32_t kMaxPauseValue = 0xFFFFFF;
inline constexpr int32_t kMaxLoopText = 65534;
inline constexpr std::u16string_view kNotValidItemTrace = u"LoadMacroToList:  Not a vaild item";

enum class HookKeyResult { Ignored, Captured, Recorded };

// The text an event row shows: the key label of the low byte of a key row's value (empty for
// keys without a label), "%d  ms" for a pause.
std::u16string EventRowText(const EventRow& row);

class MacroEditorModel {
 public:
  using DebugTrace = std::function<void(std::u16string_view)>;
  MacroEditorModel(CMacroStore& store, DebugTrace trace)
      : store_(store), trace_(std::move(trace)) {}

  const std::vector<MacroListEntry>& MacroRows() const { return macroRows_; }
  std::optional<size_t> SelectedMacro() const { return selectedMacro_; }
  // The selection follows the rows as the list shows them: a shown macro ends on its last
  // row, a recorded or inserted row becomes the selection.
  const std::vector<EventRow>& EventRows() const { return eventRows_; }
  std::optional<size_t> SelectedEvent() const { return selectedEvent_; }
  const std::u16string& LoopText() const { return loopText_; }
  bool Recording() const { return recording_; }
  bool PauseSwitchOn() const { return pauseSwitch_; }
  bool Capturing() const { return capturing_; }
  uint32_t CapturedKey() const { return capturedKey_; }

  // Lists the stored macros, selects the last one and shows its events.
  void Initialise();
  // The user selected a macro row. A running recording is first saved into the macro it was
  // made for; true when that ended a recording. Selecting the remembered row does nothing.
  bool SelectMacro(size_t row);
  // Adds and selects a new macro row named str_new_macro; false (nothing added) while the
  // list holds more than 100 rows. Its id is tickCount & 0xFFFFFF, or the next one after it
  // (wrapping within 24 bits) that neither a stored macro nor a listed row has, so that the
  // first save of the new macro cannot overwrite another one.
  bool NewMacro(uint32_t tickCount);
  // The list changed the row's text in place; renames the stored record.
  void RenameMacroRow(size_t row, std::u16string_view text);
  // Deletes the selected macro; its row goes only when the store no longer holds it (deleted,
  // or never saved). The event list is cleared in every case. Nothing without a selection.
  std::optional<MacroDeleteResult> DeleteSelectedMacro();

  void SelectEvent(std::optional<size_t> row);
  // Removes the selected event row and saves when rows remain.
  void DeleteSelectedEvent();
  // Key-down and key-up rows of the key before the selected row, then save. False when no
  // event row is selected or the key is 0.
  bool InsertKeyPair(uint32_t virtualKey);
  // A pause before the selected row (merged into a pause next to it), then save. Nothing
  // happens with the first row selected, no row selected, or text that is not a number of
  // zero or more (an empty text included).
  bool InsertPause(std::u16string_view text);
  // The selected key row takes the key, keeping its direction; then save.
  bool ModifyKey(uint32_t virtualKey);
  // The selected pause row takes the number (capped at 0xFFFFFF); then save. Nothing happens
  // for a text that is not a number of zero or more (an empty text included).
  bool ModifyPause(std::u16string_view text);

  // A user edit of the loop-count text: stored and saved.
  void SetLoopText(std::u16string_view text);
  // The periodic check: a text that does not parse or is 0 becomes "1", one above 65534
  // becomes "65534". The change is saved when the text was typed; a text that a shown record
  // set is only mended. True when the text changed.
  bool CheckLoopText();
  void TogglePauseSwitch() { pauseSwitch_ = !pauseSwitch_; }

  // False (nothing starts) with no macro selected; otherwise the event list is cleared.
  bool StartRecording();
  // Ends a recording, saving it into the selected macro. Without one it saves only an edit
  // that could not be stored yet: a shown record is never written back unchanged.
  void EndRecording();
  // Keys from the hook go to the captured key while capturing, else to the recording.
  void BeginKeyCapture(bool clearCapturedKey);
  void EndKeyCapture() { capturing_ = false; }
  HookKeyResult KeyFromHook(uint32_t virtualKey, bool released, uint32_t tickCount);

  // Builds the record from the event rows (merging their delays) and saves it into the macro
  // being recorded, or else the selected macro. False when nothing was saved.
  bool Save();

 private:
  // Saves a change the user made; one that is not stored yet is stored at EndRecording.
  void SaveEdit();
  void ShowEvents();
  void ClearEvents();
  bool IdTaken(uint32_t id);
  std::optional<uint32_t> PauseFromText(std::u16string_view text) const;

  CMacroStore& store_;
  DebugTrace trace_;
  std::vector<MacroListEntry> macroRows_;
  std::optional<size_t> selectedMacro_;
  std::optional<size_t> rememberedMacro_;  // the macro a running recording belongs to
  std::vector<EventRow> eventRows_;
  std::optional<size_t> selectedEvent_;
  std::u16string loopText_ = u"1";
  bool recording_ = false;
  bool pauseSwitch_ = false;
  bool capturing_ = false;
  bool unsaved_ = false;        // an edit of the shown macro is not stored yet
  bool loopTextTyped_ = false;  // the loop text is the user's, not the shown record's
  uint32_t capturedKey_ = 0;
  uint32_t recordedKeys_ = 0;
  uint32_t lastEventTime_ = 0;
  uint32_t lastKey_ = 0;  // the auto-repeat filter lasts for the life of the page
  bool lastUp_ = false;
};

}  // namespace t7
