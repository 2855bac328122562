// CMacroDlg, the macro page of the main window: the macro list on the left, the events of the
// selected macro in the middle, the recorder, the loop count, the pause switch and the
// insert/modify area on the right. It draws MacroEditorModel, hands it the clicks and the
// keys of the keyboard hook, and drives the hook, the captions and the covers itself.
#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/page_context_win.h"
#include "buttons/key_tables.h"
#include "controls/accessible_name_win.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/language_text_win.h"
#include "controls/list_box_ex_win.h"
#include "controls/painted_labels_win.h"
#include "macros/macro_editor_model.h"
#include "text/language.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr int kHoverPicture = 154;
constexpr int kPressedPicture = 155;
constexpr int kNormalPicture = 156;
constexpr SIZE kPageSize = {kMacroPageRect.right - kMacroPageRect.left,
                            kMacroPageRect.bottom - kMacroPageRect.top};

constexpr int kMacroListId = 256;
constexpr int kEventListId = 257;
constexpr int kLoopEditId = 1001;
constexpr int kValueEditId = 1002;
// Five digits are enough for the largest loop count, 65534, and keep a typed pause at 99999 or
// less, well below the model's cap of 16777215.
constexpr int kEditLimit = 5;
constexpr int kListRowHeight = 18;
constexpr UINT TIMER_LOOP_CHECK = 153;
constexpr UINT kLoopCheckPeriodMs = 2000;

// Control numbers of the buttons, so that a test or a screen reader can tell them apart.
enum ButtonId : int {
  kNewMacroId = 1100,
  kDeleteMacroId,
  kInsertEventId,
  kDeleteEventId,
  kModifyEventId,
  kRecordId,
  kPauseSwitchId,
  kInsertKeyChoiceId,
  kInsertPauseChoiceId,
  kOkId,
  kUpperCoverId,
  kLowerCoverId,
};

constexpr RECT kMacroListRect = {98, 44, 307, 288};
constexpr RECT kEventListRect = {318, 44, 527, 288};
constexpr RECT kNewMacroRect = {97, 302, 123, 327};
constexpr RECT kDeleteMacroRect = {124, 302, 150, 327};
constexpr RECT kInsertEventRect = {317, 302, 343, 327};
constexpr RECT kDeleteEventRect = {344, 302, 370, 327};
constexpr RECT kModifyEventRect = {371, 302, 397, 327};
constexpr RECT kRecordRect = {563, 71, 688, 98};
constexpr RECT kPauseSwitchRect = {563, 111, 576, 124};
constexpr RECT kLoopEditRect = {645, 128, 686, 145};
constexpr RECT kInsertKeyChoiceRect = {560, 160, 580, 185};
constexpr RECT kInsertPauseChoiceRect = {560, 191, 580, 207};
constexpr RECT kValueEditRect = {585, 235, 667, 256};
constexpr RECT kOkRect = {672, 233, 724, 259};
// The upper cover lies over the two choices and their captions (160 to 207), the lower one over
// the hint, the value box and OK (214 to 259). A control moved out of its cover's area would no
// longer be masked.
constexpr RECT kUpperCoverRect = {532, 160, 775, 208};
constexpr RECT kLowerCoverRect = {532, 209, 775, 300};
// The hint line reaches the panel's edge (775): its longest text fills 564..773 exactly at 96 DPI,
// and where a scale rounds the font's height up the text needs a pixel more than 773 maps to.
constexpr RECT kHintRect = {564, 214, 775, 226};

constexpr COLORREF kTextColour = RGB(83, 97, 103);
constexpr COLORREF kAccent = RGB(21, 139, 185);
constexpr COLORREF kRowSelection = RGB(20, 20, 20);
constexpr COLORREF kEditBackground = RGB(15, 15, 15);
constexpr COLORREF kCaptionColour = RGB(189, 189, 200);
constexpr COLORREF kCaptionLit = RGB(255, 255, 255);

constexpr PaintedLabel kPaintedTexts[] = {
    {u"str_macro_list", {95, 17, 309, 39}, DT_LEFT},
    {u"str_macro_event", {316, 17, 529, 39}, DT_LEFT},
    {u"str_macro_delay", {584, 112, 774, 123}, DT_LEFT},
    {u"str_macro_loop", {564, 131, 640, 143}, DT_CENTER},
    {u"str_macro_msg6", {584, 170, 755, 186}, DT_LEFT},
    {u"str_macro_msg7", {584, 190, 755, 207}, DT_LEFT},
};

// An event action goes one way: the list selection is read into the model, the model does the
// work, and the Show methods copy its rows and texts back into the controls. The list rows
// therefore keep the same indexes as the model's vectors. Whether the value area is inserting or
// modifying is not stored anywhere; the visible insert choices tell it.
class CMacroDlg final : public ConfiguratorPage {
 public:
  explicit CMacroDlg(const PageContext& context)
      : ConfiguratorPage(157, kMacroPageRect),
        hook_(context.hook),
        macroRenamed_(context.macroRenamed),
        model_(context.macros, [](std::u16string_view text) {
          OutputDebugStringW(win::Wide(text).c_str());
        }) {}

  void EndRecording() override;
  void ReleasePictures() override {
    for (win::SkinPicture* picture : {&normalPicture_, &hoverPicture_, &pressedPicture_}) {
      picture->Release();
    }
    macroList_.ReleaseIcons();
    eventList_.ReleaseIcons();
  }
  void ScalePictures(win::DpiScale scale) override {
    for (win::SkinPicture* picture : {&normalPicture_, &hoverPicture_, &pressedPicture_}) {
      picture->SetScale(scale);
    }
  }
  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The fonts at the layout scale, given to the edits.
  void OnLayoutScaleChanged() override;

 private:
  void CreateControls();
  void CreateButton(CGDIBitmapBtn& button, int id, const RECT& rect,
                    const win::SkinPicture* hover);
  void CreateEdit(win::Window& edit, int id, const RECT& rect, bool visible);
  // The hint's place in the page's pixels.
  RECT HintRect() const { return LayoutScale().Rect(kHintRect); }
  void Paint(HDC dc);
  void CoverSiblings(bool shown);

  // Drawing the model.
  void ShowMacroRows();
  void ShowEventRows();
  void ShowLoopText();
  void ShowRecording(bool recording);
  void SetHint(std::u16string_view key);
  void ReadEventSelection();
  std::optional<EventRow> SelectedEventRow() const;

  // What the user does.
  void OnCommand(HWND control, WORD code);
  void OnMacroSelected();
  void OnMacroRenamed(int row);
  void OnNewMacro();
  void OnDeleteMacro();
  void OnDeleteEvent();
  void OnRecord();
  void OnInsert();
  void OnInsertChoice(bool key);
  void OnModify();
  void OnOk();
  void InsertOk();
  void ModifyOk();
  void OpenValueArea(std::u16string_view hintKey, bool focus);
  void CloseArea();
  // Leaves the insert or modify state: the area closes and its key capture ends.
  void LeaveValueArea();
  void StopKeyCapture();
  void OnHookKey(WPARAM key, LPARAM flags);
  void OnLoopCheck();

  const HookLibrary& hook_;
  std::function<void()> macroRenamed_;
  MacroEditorModel model_;

  // The page pictures, or plain black ones of the page's size when the program lacks them.
  win::SkinPicture normalPicture_{kNormalPicture, RGB(0, 0, 0), kPageSize};
  win::SkinPicture hoverPicture_{kHoverPicture, RGB(0, 0, 0), kPageSize};
  win::SkinPicture pressedPicture_{kPressedPicture, RGB(0, 0, 0), kPageSize};
  win::Font textFont_;
  win::Font editFont_;
  win::Brush editBrush_;

  // The controls come after the pictures, fonts and brush they use, so they are destroyed before
  // them.
  CListBoxEx macroList_;
  CListBoxEx eventList_;
  CGDIBitmapBtn newMacroButton_;
  CGDIBitmapBtn deleteMacroButton_;
  CGDIBitmapBtn insertEventButton_;
  CGDIBitmapBtn deleteEventButton_;
  CGDIBitmapBtn modifyEventButton_;
  CGDIBitmapBtn recordButton_;
  CGDIBitmapBtn pauseSwitch_;
  CGDIBitmapBtn insertKeyChoice_;
  CGDIBitmapBtn insertPauseChoice_;
  CGDIBitmapBtn okButton_;
  CGDIBitmapBtn upperCover_;
  CGDIBitmapBtn lowerCover_;
  win::Window loopEdit_;
  win::Window valueEdit_;

  // Holds only the siblings whose clip style this page added, so that no other window loses its
  // own.
  std::vector<HWND> clippedSiblings_;
  std::u16string hint_;
  bool showingLoopText_ = false;  // the page itself is writing the loop-count text
};

bool CMacroDlg::OnInitDialog() {
  // Keeps Paint off the child windows; otherwise the page picture and captions would be drawn over
  // the covers and edits.
  ModifyStyle(0, WS_CLIPCHILDREN);
  ScalePictures(LayoutScale());
  editBrush_.Reset(CreateSolidBrush(kEditBackground));
  CreateControls();
  OnLayoutScaleChanged();

  model_.Initialise();
  ShowMacroRows();
  ShowEventRows();
  ShowLoopText();
  SetTimer(TIMER_LOOP_CHECK, kLoopCheckPeriodMs);
  return false;
}

void CMacroDlg::CreateButton(CGDIBitmapBtn& button, int id, const RECT& rect,
                             const win::SkinPicture* hover) {
  button.CreateButton(hwnd_, id, rect);
  button.ReferPictures(&normalPicture_, hover, &pressedPicture_, &normalPicture_, rect);
  button.normalTextColour = kCaptionColour;
  button.hoverTextColour = kCaptionLit;
  button.pressedTextColour = kCaptionLit;
}

void CMacroDlg::CreateEdit(win::Window& edit, int id, const RECT& rect, bool visible) {
  edit.Create(L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_CENTER | (visible ? WS_VISIBLE : 0),
              rect, hwnd_, id);
  // The limit binds only what the user types; SetWindowTextW can still show a longer key label.
  SendMessageW(edit, EM_LIMITTEXT, kEditLimit, 0);
}

void CMacroDlg::OnLayoutScaleChanged() {
  textFont_ = LayoutScale().MakeFont(14, 300, L"MS Shell Dlg");
  editFont_ = LayoutScale().MakeFont(14, FW_NORMAL, L"MS Shell Dlg");
  // An edit does not own its font, so both need the new handle each time editFont_ is replaced.
  for (HWND edit : {loopEdit_.Handle(), valueEdit_.Handle()}) {
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.Get()), TRUE);
  }
}

void CMacroDlg::CreateControls() {
  for (CListBoxEx* list : {&macroList_, &eventList_}) {
    const bool macros = list == &macroList_;
    list->CreateList(hwnd_, macros ? kMacroListId : kEventListId,
                     macros ? kMacroListRect : kEventListRect);
    list->SetRowHeight(kListRowHeight);
    list->textColour = kTextColour;
    list->selectedTextColour = kAccent;
    list->selectionColour = kRowSelection;
    list->backgroundBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    list->renameAllowed = macros;
    controls::SetAccessibleName(list->Handle(),
                                LangText(macros ? u"str_macro_list" : u"str_macro_event"));
  }

  struct Tool {
    CGDIBitmapBtn& button;
    int id;
    RECT rect;
    const char16_t* tip;
    const char16_t* name;
  };
  // The modify-event button shares its tooltip with the delete-macro button; its name says
  // what it does.
  const Tool tools[] = {
      {newMacroButton_, kNewMacroId, kNewMacroRect, u"str_new_macro", u"str_new_macro"},
      {deleteMacroButton_, kDeleteMacroId, kDeleteMacroRect, u"str_del_macro", u"str_del_macro"},
      {insertEventButton_, kInsertEventId, kInsertEventRect, u"str_macro_new", u"str_macro_new"},
      {deleteEventButton_, kDeleteEventId, kDeleteEventRect, u"str_macro_del", u"str_macro_del"},
      {modifyEventButton_, kModifyEventId, kModifyEventRect, u"str_del_macro", u"str_macro_modify"},
  };
  for (const Tool& tool : tools) {
    CreateButton(tool.button, tool.id, tool.rect, &hoverPicture_);
    tool.button.SetToolTip(LangText(tool.tip));
    controls::SetAccessibleName(tool.button.Handle(), LangText(tool.name));
  }

  recordButton_.twoStateMode = true;
  CreateButton(recordButton_, kRecordId, kRecordRect, &hoverPicture_);
  // Needs the five tool buttons created above, since it enables or disables them along with
  // setting the caption.
  ShowRecording(false);
  pauseSwitch_.twoStateMode = true;
  CreateButton(pauseSwitch_, kPauseSwitchId, kPauseSwitchRect, &hoverPicture_);
  controls::SetAccessibleName(pauseSwitch_.Handle(), LangText(u"str_macro_delay"));
  CreateEdit(loopEdit_, kLoopEditId, kLoopEditRect, true);

  // The hover picture is blank in the insert area (it is the covers' panel), so the choices
  // and OK keep their normal look under the pointer; OK's caption still lights up.
  for (CGDIBitmapBtn* choice : {&insertKeyChoice_, &insertPauseChoice_}) {
    const bool key = choice == &insertKeyChoice_;
    choice->twoStateMode = true;
    CreateButton(*choice, key ? kInsertKeyChoiceId : kInsertPauseChoiceId,
                 key ? kInsertKeyChoiceRect : kInsertPauseChoiceRect, &normalPicture_);
    controls::SetAccessibleName(choice->Handle(),
                                LangText(key ? u"str_macro_msg6" : u"str_macro_msg7"));
    ShowWindow(choice->Handle(), SW_HIDE);
  }
  CreateEdit(valueEdit_, kValueEditId, kValueEditRect, false);
  CreateButton(okButton_, kOkId, kOkRect, &normalPicture_);
  okButton_.SetText(LangText(u"str_ok"));
  ShowWindow(okButton_.Handle(), SW_HIDE);

  // Paint draws the choice captions at all times; it is the upper cover that hides them until
  // Insert is pressed.
  for (CGDIBitmapBtn* cover : {&upperCover_, &lowerCover_}) {
    const RECT& rect = cover == &upperCover_ ? kUpperCoverRect : kLowerCoverRect;
    cover->CreateButton(hwnd_, cover == &upperCover_ ? kUpperCoverId : kLowerCoverId, rect);
    // The cover is only a painted panel: disabled below, it takes no clicks or focus, and its four
    // pictures are the same one, so its look does not change.
    cover->ReferPictures(&hoverPicture_, &hoverPicture_, &hoverPicture_, &hoverPicture_, rect);
    EnableWindow(cover->Handle(), FALSE);
    SetWindowPos(cover->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void CMacroDlg::Paint(HDC dc) {
  {
    win::MemoryDC source(dc);
    win::Selection keep(source, normalPicture_.Get());
    const SIZE size = normalPicture_.Size();
    BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  }
  win::Selection font(dc, textFont_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColour);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  DrawPaintedLabels(dc, kPaintedTexts, format, LayoutScale());
  if (!hint_.empty()) {
    RECT rect = HintRect();
    std::wstring words = win::Wide(hint_);
    DrawTextW(dc, words.c_str(), -1, &rect, DT_LEFT | format);
  }
}

// The page reaches down over the profile buttons, the name box, Apply and Reset of the main
// window, which are disabled while it shows. It lies above them then, and they are clipped by
// it; the ones that were not clipped by their siblings before are no longer once it hides.
void CMacroDlg::CoverSiblings(bool shown) {
  // The last change is undone first in both cases, so showing the page twice in a row cannot lose
  // track of a sibling. One may have been destroyed meanwhile, hence the IsWindow check.
  for (HWND sibling : clippedSiblings_) {
    if (IsWindow(sibling)) {
      SetWindowLongW(sibling, GWL_STYLE, GetWindowLongW(sibling, GWL_STYLE) & ~WS_CLIPSIBLINGS);
    }
  }
  clippedSiblings_.clear();
  if (!shown) return;
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RECT page{};
  GetWindowRect(hwnd_, &page);
  for (HWND sibling = GetWindow(hwnd_, GW_HWNDFIRST); sibling != nullptr;
       sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    RECT place{}, overlap{};
    GetWindowRect(sibling, &place);
    LONG style = GetWindowLongW(sibling, GWL_STYLE);
    // Skipped are the page itself, windows outside its area, and those that clipped already, which
    // must keep the style when the page hides. Both rectangles are in screen coordinates, so they
    // compare directly.
    if (sibling == hwnd_ || (style & WS_CLIPSIBLINGS) || !IntersectRect(&overlap, &page, &place)) {
      continue;
    }
    SetWindowLongW(sibling, GWL_STYLE, style | WS_CLIPSIBLINGS);
    clippedSiblings_.push_back(sibling);
  }
}

// ---- Drawing the model

void CMacroDlg::ShowMacroRows() {
  const std::vector<MacroListEntry>& rows = model_.MacroRows();
  // The rows are rebuilt only when the count, an id or a name differs, so an unchanged list keeps
  // its scroll position and an open rename box.
  bool same = macroList_.RowCount() == static_cast<int>(rows.size());
  for (size_t i = 0; same && i < rows.size(); ++i) {
    same = macroList_.RowData(static_cast<int>(i)) == rows[i].id &&
           macroList_.RowText(static_cast<int>(i)) == win::Wide(rows[i].name);
  }
  if (!same) {
    // An open rename box belongs to a row that is about to go, so it is closed first.
    macroList_.CancelRename();
    SendMessageW(macroList_.Handle(), LB_RESETCONTENT, 0, 0);
    for (const MacroListEntry& row : rows) macroList_.AddRow(row.id, win::Wide(row.name), 0, false);
  }
  std::optional<size_t> selected = model_.SelectedMacro();
  SendMessageW(macroList_.Handle(), LB_SETCURSEL, selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1), 0);
}

// Keeps the leading rows that agree with the model and replaces the rest. With A, B, C, D shown
// and A, B, D in the model, rows 3 and 2 are deleted and D is added again.
void CMacroDlg::ShowEventRows() {
  const std::vector<EventRow>& rows = model_.EventRows();
  // Rows that already match stay; recording only ever adds at the end.
  int keep = 0;
  const int shown = eventList_.RowCount();
  while (keep < shown && keep < static_cast<int>(rows.size()) &&
         eventList_.RowData(keep) == rows[static_cast<size_t>(keep)].ItemData() &&
         eventList_.RowText(keep) == win::Wide(EventRowText(rows[static_cast<size_t>(keep)]))) {
    ++keep;
  }
  // Deleting from the end keeps the indexes of the rows still to be deleted valid.
  for (int i = shown - 1; i >= keep; --i) SendMessageW(eventList_.Handle(), LB_DELETESTRING, i, 0);
  for (size_t i = static_cast<size_t>(keep); i < rows.size(); ++i) {
    eventList_.AddRow(rows[i].value, win::Wide(EventRowText(rows[i])),
                      static_cast<uint32_t>(rows[i].type), false);
  }
  // Adding rows can move the list's selection, so the model's is set last, -1 for none.
  std::optional<size_t> selected = model_.SelectedEvent();
  SendMessageW(eventList_.Handle(), LB_SETCURSEL, selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1), 0);
}

void CMacroDlg::ShowLoopText() {
  std::wstring text = win::Wide(model_.LoopText());
  // Writing the same text again would put the caret back to the start while the user types.
  if (win::WindowText(loopEdit_) == text) return;
  // SetWindowTextW raises EN_CHANGE before it returns. Without the flag OnCommand would pass a
  // text the model set back to it as a user edit, and it would be saved.
  showingLoopText_ = true;
  SetWindowTextW(loopEdit_, text.c_str());
  showingLoopText_ = false;
}

void CMacroDlg::ShowRecording(bool recording) {
  std::wstring caption = LangText(recording ? u"str_macro_end" : u"str_macro_start");
  recordButton_.SetChecked(recording);  // lit for as long as the recording runs
  recordButton_.SetText(caption);
  // The macro list stays enabled while recording; picking another macro there ends the recording
  // through OnMacroSelected.
  for (CGDIBitmapBtn* button : {&newMacroButton_, &deleteMacroButton_, &insertEventButton_,
                                &deleteEventButton_, &modifyEventButton_}) {
    EnableWindow(button->Handle(), recording ? FALSE : TRUE);
  }
}

void CMacroDlg::SetHint(std::u16string_view key) {
  hint_ = key.empty() ? std::u16string() : LanguageText(key);
  const RECT hint = HintRect();
  // No erase is needed: Paint copies the page picture over the old hint before drawing the new
  // one.
  InvalidateRect(hwnd_, &hint, FALSE);
}

// Copies the list's selection into the model. The event actions call it first, because the model
// inserts, deletes and modifies at its own selected row, not at the list's.
void CMacroDlg::ReadEventSelection() {
  LRESULT row = SendMessageW(eventList_.Handle(), LB_GETCURSEL, 0, 0);
  model_.SelectEvent(row == LB_ERR ? std::nullopt : std::optional<size_t>(static_cast<size_t>(row)));
}

std::optional<EventRow> CMacroDlg::SelectedEventRow() const {
  std::optional<size_t> selected = model_.SelectedEvent();
  if (!selected) return std::nullopt;
  return model_.EventRows()[*selected];
}

// ---- What the user does

void CMacroDlg::OnMacroSelected() {
  LRESULT row = SendMessageW(macroList_.Handle(), LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return;
  // The model first saves a running recording into the macro it was made for and then switches.
  // Only when it reports that does the page have a caption and a hook to put back.
  if (model_.SelectMacro(static_cast<size_t>(row))) {
    ShowRecording(false);
    hook_.StopCapture();
  }
  ShowEventRows();
  ShowLoopText();
}

void CMacroDlg::OnMacroRenamed(int row) {
  // The row number comes from a message, so it is checked against the list before the model uses
  // it as an index.
  if (row < 0 || row >= macroList_.RowCount()) return;
  model_.RenameMacroRow(static_cast<size_t>(row), win::Utf16(macroList_.RowText(row)));
  if (macroRenamed_) macroRenamed_();
}

void CMacroDlg::OnNewMacro() {
  if (!model_.NewMacro(GetTickCount())) return;
  // A new macro is the last row of the model, so appending it to the list keeps both in step
  // without a rebuild.
  const MacroListEntry& row = model_.MacroRows().back();
  macroList_.AddRow(row.id, win::Wide(row.name), 0, true);
  ShowEventRows();
  ShowLoopText();
  pauseSwitch_.SetChecked(model_.PauseSwitchOn());
}

void CMacroDlg::OnDeleteMacro() {
  LeaveValueArea();
  model_.DeleteSelectedMacro();
  ShowMacroRows();
  ShowEventRows();
}

void CMacroDlg::OnDeleteEvent() {
  ReadEventSelection();
  model_.DeleteSelectedEvent();
  ShowEventRows();
}

void CMacroDlg::OnRecord() {
  if (model_.Recording()) {
    ShowRecording(false);
    hook_.StopCapture();
    model_.EndRecording();
  } else {
    // With no macro selected this refuses, and neither the hook nor the caption changes. Once it
    // succeeds the model counts as recording, so LeaveValueArea ends the key capture but leaves
    // the hook to the recording.
    if (!model_.StartRecording()) return;
    LeaveValueArea();  // its key capture would take the keys meant for the recording
    hook_.Capture(hwnd_);  // before the caption says so, so that no key is missed after it
    ShowRecording(true);
  }
  ShowEventRows();
}

// Called whenever the page stops being shown: it also ends a key capture, whether or not a
// macro is selected.
void CMacroDlg::EndRecording() {
  LeaveValueArea();
  // No recording can start without a selected macro, and LeaveValueArea has then already stopped
  // the hook.
  if (!model_.SelectedMacro()) return;
  ShowRecording(false);
  hook_.StopCapture();
  // Also called when nothing was recording; the model then stores an edit that could not be saved
  // earlier, if there is one.
  model_.EndRecording();
  ShowEventRows();
}

// Only uncovers the two choices. The value box and OK appear once one is clicked, and the choices
// being visible is what makes OnOk insert instead of modify.
void CMacroDlg::OnInsert() {
  ShowWindow(upperCover_.Handle(), SW_HIDE);
  ShowWindow(insertKeyChoice_.Handle(), SW_SHOW);
  ShowWindow(insertPauseChoice_.Handle(), SW_SHOW);
}

// Shared by insert and modify. Focus is not taken for an inserted key, since that comes from the
// hook and not from typing in the box.
void CMacroDlg::OpenValueArea(std::u16string_view hintKey, bool focus) {
  SetWindowTextW(valueEdit_, L"");
  ShowWindow(valueEdit_, SW_SHOW);
  if (focus) SetFocus(valueEdit_);
  ShowWindow(okButton_.Handle(), SW_SHOW);
  ShowWindow(lowerCover_.Handle(), SW_HIDE);
  SetHint(hintKey);
}

void CMacroDlg::OnInsertChoice(bool key) {
  // The two choices act as a radio pair: exactly one is checked after a click.
  insertKeyChoice_.SetChecked(key);
  insertPauseChoice_.SetChecked(!key);
  if (key) {
    // Clearing the captured key makes OK without a key press insert nothing, because the model
    // refuses key 0.
    model_.BeginKeyCapture(true);
    hook_.Capture(hwnd_);  // before the value box shows, so that no key is missed after it
    OpenValueArea(u"str_macro_msg1", false);
  } else {
    OpenValueArea(u"str_macro_msg2", true);
    // Ends a capture left by the key choice; while it ran, PreTranslateMessage would swallow the
    // digits typed for the pause.
    StopKeyCapture();
  }
}

void CMacroDlg::OnModify() {
  ReadEventSelection();
  std::optional<EventRow> row = SelectedEventRow();
  if (row && row->IsKey()) {
    model_.BeginKeyCapture(false);
    hook_.Capture(hwnd_);
  } else {
    StopKeyCapture();  // left on by a Modify on a key row before
  }
  OpenValueArea(u"str_macro_msg4", true);
}

void CMacroDlg::StopKeyCapture() {
  model_.EndKeyCapture();
  if (!model_.Recording()) hook_.StopCapture();  // a recording goes on with the hook
}

// OK ends the insert or modify state whichever row it acts on.
void CMacroDlg::OnOk() {
  ReadEventSelection();
  // Only the capturing state ends here; the captured key stays in the model for InsertOk and
  // ModifyOk.
  StopKeyCapture();
  // Must be asked before CloseArea, which hides the choices.
  if (IsWindowVisible(insertKeyChoice_.Handle())) {
    InsertOk();
  } else {
    ModifyOk();
  }
  CloseArea();
  ShowEventRows();
}

// Acts on the checked choice. Neither is checked when Insert was pressed while a Modify area was
// open, and OK then inserts nothing. A key goes in as a down and an up row, a pause as one row or
// as part of a neighbouring pause.
void CMacroDlg::InsertOk() {
  if (!model_.SelectedEvent()) return;
  if (insertKeyChoice_.checked) {
    model_.InsertKeyPair(model_.CapturedKey());
  } else if (insertPauseChoice_.checked) {
    model_.InsertPause(win::Utf16(win::WindowText(valueEdit_)));
  }
}

void CMacroDlg::ModifyOk() {
  std::optional<EventRow> row = SelectedEventRow();
  if (!row) return;
  // For a key row the box holds only the key's label, so the key itself comes from the model; for
  // a pause row the box text is the value.
  if (row->IsKey()) {
    model_.ModifyKey(model_.CapturedKey());
  } else {
    model_.ModifyPause(win::Utf16(win::WindowText(valueEdit_)));
  }
}

void CMacroDlg::LeaveValueArea() {
  StopKeyCapture();
  CloseArea();
}

// Puts the right-hand area back to its covered state. It leaves the hook and the capture alone, so
// callers end those themselves. Unchecking the choices makes the next Insert start without one.
void CMacroDlg::CloseArea() {
  for (CGDIBitmapBtn* choice : {&insertKeyChoice_, &insertPauseChoice_}) {
    choice->SetChecked(false);
    ShowWindow(choice->Handle(), SW_HIDE);
  }
  ShowWindow(valueEdit_, SW_HIDE);
  ShowWindow(okButton_.Handle(), SW_HIDE);
  SetHint(u"");
  ShowWindow(upperCover_.Handle(), SW_SHOW);
  ShowWindow(lowerCover_.Handle(), SW_SHOW);
}

void CMacroDlg::OnHookKey(WPARAM key, LPARAM flags) {
  const uint32_t virtualKey = static_cast<uint32_t>(key);
  // Bit 0x80 of the flags marks a release. The tick count gives the model the time of the key,
  // from which it can work out the pause since the last one.
  switch (model_.KeyFromHook(virtualKey, (flags & 0x80) != 0, GetTickCount())) {
    case HookKeyResult::Captured:
      SetWindowTextW(valueEdit_,
                     win::Wide(GetMacroKeyLabel(static_cast<uint8_t>(virtualKey))).c_str());
      break;
    case HookKeyResult::Recorded:
      ShowEventRows();
      break;
    case HookKeyResult::Ignored:
      break;
  }
}

void CMacroDlg::OnLoopCheck() {
  // An emptied box becomes "1" and "70000" becomes "65534"; a valid text leaves the page
  // untouched.
  if (!model_.CheckLoopText()) return;
  ShowLoopText();
  // The change may have been saved, and saving merges delays, so the event rows are drawn again.
  ShowEventRows();
}

void CMacroDlg::OnCommand(HWND control, WORD code) {
  // Loop box notifications end here whatever their code, so none can be taken for a click below.
  if (control == loopEdit_) {
    if (code == EN_CHANGE && !showingLoopText_) {
      model_.SetLoopText(win::Utf16(win::WindowText(loopEdit_)));
      ShowEventRows();
    }
    return;
  }
  if (code != BN_CLICKED) return;
  if (control == newMacroButton_.Handle()) {
    OnNewMacro();
  } else if (control == deleteMacroButton_.Handle()) {
    OnDeleteMacro();
  } else if (control == insertEventButton_.Handle()) {
    OnInsert();
  } else if (control == deleteEventButton_.Handle()) {
    OnDeleteEvent();
  } else if (control == modifyEventButton_.Handle()) {
    OnModify();
  } else if (control == recordButton_.Handle()) {
    OnRecord();
  } else if (control == pauseSwitch_.Handle()) {
    // The model holds the state and the button is set from it, so the two cannot drift apart.
    model_.TogglePauseSwitch();
    pauseSwitch_.SetChecked(model_.PauseSwitchOn());
  } else if (control == insertKeyChoice_.Handle()) {
    OnInsertChoice(true);
  } else if (control == insertPauseChoice_.Handle()) {
    OnInsertChoice(false);
  } else if (control == okButton_.Handle()) {
    OnOk();
  }
}

bool CMacroDlg::PreTranslateMessage(MSG& message) {
  // While it captures, the value box shows the name of the key pressed and nothing typed.
  if (model_.Capturing() && message.hwnd == valueEdit_ && message.message >= WM_KEYFIRST &&
      message.message <= WM_KEYLAST) {
    return true;
  }
  // Enter, Escape, Space and F1 are swallowed on press and release, so that Space cannot click the
  // focused button and Enter or Escape cannot reach the dialog's own handling.
  if (message.message == WM_KEYDOWN || message.message == WM_KEYUP) {
    const WPARAM key = message.wParam;
    const bool commitsRename = key == VK_RETURN || key == VK_ESCAPE;
    if (commitsRename || key == VK_SPACE || key == VK_F1) {
      // An open rename box still takes Enter and Escape; nothing else sees these keys.
      HWND rename = macroList_.RenameEdit();
      if (commitsRename && rename != nullptr && message.hwnd == rename) DispatchMessageW(&message);
      return true;
    }
  }
  return ConfiguratorPage::PreTranslateMessage(message);
}

bool CMacroDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      result = TRUE;
      return true;
    case WM_PAINT: {
      win::PaintDC dc(hwnd_);
      Paint(dc);
      return true;
    }
    // Draws into the DC of a caller that asks for the page's image, with the same code as a normal
    // paint.
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return true;
    case WM_CTLCOLOREDIT:
      if (reinterpret_cast<HWND>(lParam) != loopEdit_ && reinterpret_cast<HWND>(lParam) != valueEdit_) {
        return false;
      }
      SetTextColor(reinterpret_cast<HDC>(wParam), kAccent);
      SetBkColor(reinterpret_cast<HDC>(wParam), kEditBackground);
      // Windows fills the edit with this brush and does not take ownership, so the page keeps it
      // as a member.
      result = reinterpret_cast<LRESULT>(editBrush_.Get());
      return true;
    case WM_COMMAND:
      // Menu and accelerator commands carry no control handle and are dropped.
      if (lParam == 0) return true;
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return true;
    case WM_HOOK_KEY:
      if (hook_.ListeningFor(hwnd_)) OnHookKey(wParam, lParam);  // else posted before forwarding went off
      return true;
    case kListSelectionMessage:
      if (wParam == kMacroListId) OnMacroSelected();
      if (wParam == kEventListId) ReadEventSelection();
      return true;
    case kListRenamedMessage:
      if (wParam == kMacroListId) OnMacroRenamed(static_cast<int>(lParam));
      return true;
    case WM_TIMER:
      if (wParam == TIMER_LOOP_CHECK) OnLoopCheck();
      return true;
    case WM_SHOWWINDOW:
      // Hiding gives the siblings their style back and also ends a recording or capture, so no
      // keys are taken for a page the user cannot see.
      CoverSiblings(wParam != FALSE);
      if (wParam == FALSE) EndRecording();
      return false;
    case WM_DESTROY:
      // Neither the timer nor the hook may go on addressing a window that is gone.
      KillTimer(TIMER_LOOP_CHECK);
      hook_.StopCapture();
      return false;
    default:
      return ConfiguratorPage::OnMessage(message, wParam, lParam, result);
  }
}

}  // namespace

// The page keeps the macro store and the hook library by reference, so both must outlive it.
std::unique_ptr<ConfiguratorPage> MakeMacroPage(const PageContext& context) {
  return std::make_unique<CMacroDlg>(context);
}

}  // namespace t7
