// The macro page of the configurator as a user gets it, against the virtual mouse under Wine:
// a macro made, renamed in place, recorded through the real keyboard hook, edited, given to a
// button and replayed by the mouse. After every step the record in the registry is the one
// t7tool builds from the rows the page shows.
#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/hex.h"
#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "config/profile_record.h"
#include "config/registry_settings_store.h"
#include "macros/macro_record.h"
#include "tests/harness/configurator_session.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using nlohmann::json;

constexpr wchar_t kMacroRoot[] = L"Software\\ZELVO\\T7Mouse\\Macro\\";

// The page's controls: the two lists and the edits by their numbers, the buttons by the
// numbers the page gives them, with the centres of their rectangles (page coordinates).
constexpr int kMacroListId = 256;
constexpr int kEventListId = 257;
constexpr int kLoopEditId = 1001;
constexpr int kValueEditId = 1002;
constexpr int kRecordId = 1105;
constexpr int kInsertKeyChoiceId = 1107;
constexpr int kInsertPauseChoiceId = 1108;
constexpr int kOkId = 1109;
constexpr POINT kNewMacro = {110, 314};
constexpr POINT kDeleteMacro = {137, 314};
constexpr POINT kInsertEvent = {330, 314};
constexpr POINT kDeleteEvent = {357, 314};
constexpr POINT kModifyEvent = {384, 314};
constexpr POINT kRecord = {625, 84};
constexpr POINT kPauseSwitch = {569, 117};
constexpr POINT kInsertKeyChoice = {570, 172};
constexpr POINT kInsertPauseChoice = {570, 199};
constexpr POINT kOk = {698, 246};
constexpr POINT kMousePageTab = {62, 71};   // main window
constexpr POINT kMacroPageTab = {209, 71};  // main window
constexpr POINT kPerformancePageTab = {111, 71};
constexpr POINT kMinimise = {774, 16};  // main window
constexpr POINT kClose = {806, 16};     // main window: hides it into the tray
constexpr WPARAM kTrayExitCommand = 0x6001;

constexpr uint32_t kUp = 2, kDown = 3, kPause = 4;
constexpr uint32_t kAnyPause = 0xFFFFFFFF;  // a recorded pause: its length is the clock's

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_BLOCK, 5000, &result);
  return static_cast<LRESULT>(result);
}

void SetControlText(HWND control, const wchar_t* text) {
  Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A key typed into a control of the program, through the program's own message loop.
void PostKey(HWND control, WPARAM key) {
  LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
  Post(control, WM_KEYDOWN, key, scan | 1);
  Post(control, WM_KEYUP, key, scan | 0xC0000001);
}

struct Row {
  uint32_t kind;
  uint32_t value;
  std::wstring text;
};

std::vector<Row> ListRows(HWND list) {
  std::vector<Row> rows;
  LRESULT count = Send(list, LB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    uint32_t data = static_cast<uint32_t>(Send(list, LB_GETITEMDATA, static_cast<WPARAM>(i)));
    wchar_t text[256] = {};
    Send(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows.push_back({data >> 24, data & 0xFFFFFF, text});
  }
  return rows;
}

// The rows match (kind, value) pairs; kAnyPause matches a pause of any length.
bool RowsAre(const std::vector<Row>& rows, const std::vector<std::pair<uint32_t, uint32_t>>& expected) {
  if (rows.size() != expected.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind != expected[i].first) return false;
    if (expected[i].second != kAnyPause && rows[i].value != expected[i].second) return false;
  }
  return true;
}

std::string Describe(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& r : rows) text += std::to_string(r.kind) + ":" + std::to_string(r.value) + " ";
  return text;
}

std::wstring MacroKey(uint32_t id) {
  wchar_t name[16];
  swprintf(name, 16, L"%08x", id);
  return std::wstring(kMacroRoot) + name;
}

std::optional<MacroRecord> StoredMacro(uint32_t id) {
  auto value = ReadRegistryValue(HKEY_LOCAL_MACHINE, MacroKey(id), L"");
  if (!value || value->type != REG_BINARY) return std::nullopt;
  return DecodeMacroRecord(value->data);
}

// A macro record as the registry holds it, laid out field by field: size, signature, id, a
// zero reserved field, loop count, a name of ASCII letters, event count, events.
std::vector<uint8_t> MacroBytes(uint32_t id, uint32_t loopCount, const std::string& name,
                                const std::vector<uint32_t>& events) {
  std::vector<uint8_t> bytes(64 + 4 * events.size(), 0);
  auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(0, static_cast<uint32_t>(bytes.size()));
  put(4, 0xE8E80010);
  put(8, id);
  put(16, loopCount);
  for (size_t i = 0; i < name.size(); ++i) bytes[20 + 2 * i] = static_cast<uint8_t>(name[i]);
  put(60, static_cast<uint32_t>(events.size()));
  for (size_t i = 0; i < events.size(); ++i) put(64 + 4 * i, events[i]);
  return bytes;
}

void PutMacro(uint32_t id, const std::vector<uint8_t>& bytes) {
  RegistrySettingsStore settings;
  std::wstring key = MacroKey(id);
  std::u16string path(key.begin(), key.end());
  ASSERT_TRUE(settings.CreateKey(path, kKeyAllAccess));
  ASSERT_TRUE(settings.WriteValue(path, u"", kValueBinary, bytes));
}

std::vector<uint8_t> StoredBytes(uint32_t id) {
  auto value = ReadRegistryValue(HKEY_LOCAL_MACHINE, MacroKey(id), L"");
  return value ? value->data : std::vector<uint8_t>{};
}

// What t7tool builds from the rows with the loop text.
json ToolBuild(const std::vector<Row>& rows, const std::wstring& loopText) {
  std::wstring arguments = L"macro build --loop " + loopText;
  const wchar_t* kinds[] = {L"", L"", L"up:", L"down:", L"delay:"};
  for (const Row& r : rows) arguments += L" " + std::wstring(kinds[r.kind]) + std::to_wstring(r.value);
  CapturedRun run = RunCaptured(JoinPath(BinDir(), L"t7tool.exe"), arguments);
  return json::parse(run.out, nullptr, false);
}

std::optional<ProfileRecord> ReadProfileFile() {
  HANDLE f = CreateFileW(Dist(L"Profile\\Profile1.cfg").c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes(30000);
  DWORD got = 0;
  BOOL read = ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(f);
  if (!read) return std::nullopt;
  bytes.resize(got);
  return DecodeProfileRecord(bytes);
}

class MacroPage : public ConfiguratorSession {
 protected:
  // The page child of the main window: the one holding the event list and the record button.
  static HWND FindPage(HWND main) {
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetDlgItem(child, kEventListId) && GetDlgItem(child, kRecordId)) return child;
    }
    return nullptr;
  }

  // Starts the program and shows the macro page.
  bool OpenMacroPage() {
    main_ = StartAndRestore();
    return main_ && ShowMacroPage();
  }

  // Shows the macro page of the running program and finds its controls.
  bool ShowMacroPage() {
    page_ = nullptr;
    Click(main_, kMacroPageTab);
    WaitUntil([&] {
      page_ = FindPage(main_);
      return page_ && IsWindowVisible(page_);
    }, kWait);
    if (!page_ || !IsWindowVisible(page_)) return false;
    macros_ = GetDlgItem(page_, kMacroListId);
    events_ = GetDlgItem(page_, kEventListId);
    loopEdit_ = GetDlgItem(page_, kLoopEditId);
    valueEdit_ = GetDlgItem(page_, kValueEditId);
    record_ = GetDlgItem(page_, kRecordId);
    return macros_ && events_ && loopEdit_ && valueEdit_ && record_;
  }

  void ClickEventRow(int row) { Click(page_, {418, 44 + 18 * row + 9}); }
  void ClickMacroRow(int row) { Click(page_, {200, 44 + 18 * row + 9}); }

  bool WaitForSelectedMacro(int row) {
    return WaitUntil([&] { return Send(macros_, LB_GETCURSEL) == row; }, kWait);
  }

  bool WaitForCaption(const wchar_t* caption) {
    return WaitUntil([&] { return ControlText(record_, 128) == caption; }, kWait);
  }

  // The value box and OK show (the page shows OK after the box) or the box has gone.
  bool ValueAreaShown() {
    return IsWindowVisible(valueEdit_) && IsWindowVisible(GetDlgItem(page_, kOkId));
  }
  bool WaitForValueBox(bool shown) {
    return WaitUntil([&] { return shown ? ValueAreaShown() : !IsWindowVisible(valueEdit_); }, kWait);
  }

  // Insert; true once both choices show (the page shows them one after the other, and a click
  // meant for one that is not shown yet goes to the page).
  bool OpenInsertArea() {
    Click(page_, kInsertEvent);
    return WaitUntil([&] {
      return IsWindowVisible(GetDlgItem(page_, kInsertKeyChoiceId)) &&
             IsWindowVisible(GetDlgItem(page_, kInsertPauseChoiceId));
    }, kWait);
  }

  // Modify on the selected row; true once the page has opened the value box, which it clears.
  bool Modify() {
    SetControlText(valueEdit_, L"-");
    Click(page_, kModifyEvent);
    return WaitUntil([&] { return ValueAreaShown() && ControlText(valueEdit_, 128).empty(); }, kWait);
  }

  // Adds a macro, keeps its name and returns its id (0 when the rename box did not come and go).
  uint32_t AddMacro() {
    Click(page_, kNewMacro);
    HWND rename = nullptr;
    if (!WaitUntil([&] { return (rename = FindWindowExW(macros_, nullptr, L"Edit", nullptr)) != nullptr; }, kWait)) {
      return 0;
    }
    PostKey(rename, VK_ESCAPE);  // keeps the name
    if (!WaitUntil([&] { return FindWindowExW(macros_, nullptr, L"Edit", nullptr) == nullptr; }, kWait)) {
      return 0;
    }
    std::vector<Row> rows = ListRows(macros_);
    return rows.empty() ? 0 : rows.back().value;
  }

  // Record pressed until the recording runs. A posted press is a click only while the button
  // keeps the pointer's capture until the release, and a button under the real pointer can
  // take the capture for its hover look in between. Once the program has handled the posted
  // messages, the caption tells whether the press was a click, so a press that started the
  // recording is never followed by another.
  bool StartRecording() {
    for (int press = 0; press < 5; ++press) {
      Click(page_, kRecord);
      if (!WaitForPostedMessages(main_)) return false;
      if (ControlText(record_, 128) == L"Stop recording") return true;
    }
    return false;
  }

  // Starts a recording and presses and releases `key`; true when the page shows the two rows
  // of it (the pause switch is on, so there is no pause between them).
  bool RecordKey(WORD key) {
    if (!StartRecording()) return false;
    SendKeys({key});
    return WaitForRows({{kDown, key}, {kUp, key}});
  }

  // No key capture runs after `after`: the insert and modify area is closed, a key pressed
  // does not go to the value box, and a recording in the macro of row `row` records its keys.
  // Function keys type nothing into a focused box.
  void ExpectNoKeyCapture(int row, const char* after) {
    EXPECT_FALSE(IsWindowVisible(valueEdit_)) << "the value box is still open after " << after;
    SetControlText(valueEdit_, L"-");
    SendKeys({VK_F6});
    ClickMacroRow(row);
    ASSERT_TRUE(WaitForSelectedMacro(row)) << after;
    EXPECT_TRUE(RecordKey(VK_F7)) << "a recording after " << after << " shows "
                                  << Describe(ListRows(events_));
    Click(page_, kRecord);
    ASSERT_TRUE(WaitForCaption(L"Record")) << after;
    // The hook's key message came before the clicks that the recording needed.
    EXPECT_NE(L"F6", ControlText(valueEdit_, 128)) << "a key pressed after " << after
                                                   << " went to the value box";
  }

  // The window leaves the screen (close button or minimise) and comes back from the tray.
  void LeaveAndRestore(POINT button) {
    Click(main_, button);
    ASSERT_TRUE(WaitUntil([&] {
      Placement p = ReadPlacement(main_);
      return !p.visible || p.minimised;
    }, kWait));
    ASSERT_TRUE(RestoreFromTray(main_));
    ASSERT_TRUE(WaitUntil([&] { return !ReadPlacement(main_).minimised; }, kWait));
  }

  // Another page is shown, then the macro page again.
  void LeavePageAndReturn() {
    Click(main_, kMousePageTab);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(page_); }, kWait));
    ASSERT_TRUE(ShowMacroPage());
  }

  bool WaitForRows(const std::vector<std::pair<uint32_t, uint32_t>>& expected) {
    return WaitUntil([&] { return RowsAre(ListRows(events_), expected); }, kWait);
  }

  bool WaitForSelectedEvent(int row) {
    return WaitUntil([&] { return Send(events_, LB_GETCURSEL) == row; }, kWait);
  }

  // Clicks a row of `list` until it is the selected one: under Wine the activation that a
  // restore hands out can reach the program after the first click and cancel it. Each click
  // comes seconds after the last, so none makes a double-click.
  template <class ClickRow>
  bool SelectRow(HWND list, int row, ClickRow clickRow) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      clickRow(row);
      if (WaitUntil([&] { return Send(list, LB_GETCURSEL) == row; }, 4000)) return true;
    }
    return false;
  }

  // The stored record of `id` is what t7tool builds from the rows the page shows, with the
  // page's loop text, the macro's id and the name of its row.
  void ExpectStoredAsShown(uint32_t id, const std::wstring& name) {
    std::vector<Row> rows = ListRows(events_);
    std::wstring loop = ControlText(loopEdit_, 128);
    json built = ToolBuild(rows, loop);
    ASSERT_TRUE(built.is_object()) << Describe(rows);
    ASSERT_EQ(rows.size(), built["rows"].size()) << "the page shows unmerged rows";
    std::optional<MacroRecord> stored = StoredMacro(id);
    ASSERT_TRUE(stored.has_value()) << "no record for the macro";
    EXPECT_EQ(built["size"].get<uint32_t>(), stored->size) << Describe(rows);
    EXPECT_EQ(0xE8E80010u, stored->signature);
    EXPECT_EQ(id, stored->id);
    EXPECT_EQ(built["loopCount"].get<uint32_t>(), stored->loopCount) << "loop text " << loop.size();
    std::vector<std::string> events;
    for (uint32_t e : stored->events) events.push_back(Hex32(e));
    EXPECT_EQ(built["events"].get<std::vector<std::string>>(), events) << Describe(rows);
    EXPECT_EQ(std::u16string(name.begin(), name.end()), stored->name);
  }

  HWND main_ = nullptr;
  HWND page_ = nullptr;
  HWND macros_ = nullptr;
  HWND events_ = nullptr;
  HWND loopEdit_ = nullptr;
  HWND valueEdit_ = nullptr;
  HWND record_ = nullptr;
};

TEST_F(MacroPage, MakesRecordsEditsAndGivesAMacroThatTheMouseReplays) {
  ASSERT_TRUE(OpenMacroPage());
  EXPECT_EQ(0, Send(macros_, LB_GETCOUNT));

  // A new macro opens its rename box at once; Enter there renames it, Space types nothing.
  Click(page_, kNewMacro);
  HWND rename = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (rename = FindWindowExW(macros_, nullptr, L"Edit", nullptr)) != nullptr; }, kWait));
  EXPECT_EQ(L"New macro", ControlText(rename, 128));
  EXPECT_EQ(L"1", ControlText(loopEdit_, 128));
  SetControlText(rename, L"Reload");
  PostKey(rename, VK_SPACE);
  PostKey(rename, VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return FindWindowExW(macros_, nullptr, L"Edit", nullptr) == nullptr; }, kWait));
  std::vector<Row> macroRows = ListRows(macros_);
  ASSERT_EQ(1u, macroRows.size());
  EXPECT_EQ(L"Reload", macroRows[0].text);
  const uint32_t id = macroRows[0].value;
  EXPECT_FALSE(StoredMacro(id).has_value());  // stored from its first event on

  // Recording with pauses: keys sent through the input system reach the page by the hook.
  Click(page_, kRecord);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(record_, 128) == L"Stop recording"; }, kWait));
  SendKeys({'A', 'B'});
  ASSERT_TRUE(WaitForRows({{kDown, 0x41}, {kPause, kAnyPause}, {kUp, 0x41}, {kPause, kAnyPause},
                           {kDown, 0x42}, {kPause, kAnyPause}, {kUp, 0x42}}))
      << Describe(ListRows(events_));
  Screenshot(main_, L"macro_page_recording");
  Click(page_, kRecord);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(record_, 128) == L"Record"; }, kWait));
  std::vector<Row> shown = ListRows(events_);
  EXPECT_EQ(L"A", shown[0].text);
  EXPECT_EQ(std::to_wstring(shown[1].value) + L"  ms", shown[1].text);
  ExpectStoredAsShown(id, L"Reload");
  Screenshot(main_, L"macro_page_recorded");

  // With the pause switch on, a new recording holds key rows only.
  Click(page_, kPauseSwitch);
  Click(page_, kRecord);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(record_, 128) == L"Stop recording"; }, kWait));
  ASSERT_TRUE(WaitForRows({}));
  SendKeys({'C', 'D'});
  ASSERT_TRUE(WaitForRows({{kDown, 0x43}, {kUp, 0x43}, {kDown, 0x44}, {kUp, 0x44}}))
      << Describe(ListRows(events_));
  Click(page_, kRecord);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(record_, 128) == L"Record"; }, kWait));
  ExpectStoredAsShown(id, L"Reload");

  // Insert a key above the first row: the key pressed shows in the value box.
  ClickEventRow(0);
  ASSERT_TRUE(WaitForSelectedEvent(0));
  ASSERT_TRUE(OpenInsertArea());
  Click(page_, kInsertKeyChoice);
  ASSERT_TRUE(WaitForValueBox(true));
  SendKeys({'E'});
  ASSERT_TRUE(WaitUntil([&] { return ControlText(valueEdit_, 128) == L"E"; }, kWait));
  Click(page_, kOk);
  ASSERT_TRUE(WaitForRows({{kDown, 0x45}, {kUp, 0x45}, {kDown, 0x43}, {kUp, 0x43}, {kDown, 0x44},
                           {kUp, 0x44}}))
      << Describe(ListRows(events_));
  EXPECT_FALSE(IsWindowVisible(valueEdit_));
  ExpectStoredAsShown(id, L"Reload");

  // Insert a pause of 300 ms above the third row.
  ClickEventRow(2);
  ASSERT_TRUE(WaitForSelectedEvent(2));
  ASSERT_TRUE(OpenInsertArea());
  Click(page_, kInsertPauseChoice);
  ASSERT_TRUE(WaitForValueBox(true));
  SetControlText(valueEdit_, L"300");
  Screenshot(main_, L"macro_page_insert_area");
  Click(page_, kOk);
  ASSERT_TRUE(WaitForRows({{kDown, 0x45}, {kUp, 0x45}, {kPause, 300}, {kDown, 0x43}, {kUp, 0x43},
                           {kDown, 0x44}, {kUp, 0x44}}))
      << Describe(ListRows(events_));
  EXPECT_EQ(L"300  ms", ListRows(events_)[2].text);
  ExpectStoredAsShown(id, L"Reload");

  // Modify the pause to 500 ms.
  ClickEventRow(2);
  ASSERT_TRUE(WaitForSelectedEvent(2));
  Click(page_, kModifyEvent);
  ASSERT_TRUE(WaitForValueBox(true));
  SetControlText(valueEdit_, L"500");
  Screenshot(main_, L"macro_page_modify");
  Click(page_, kOk);
  ASSERT_TRUE(WaitForRows({{kDown, 0x45}, {kUp, 0x45}, {kPause, 500}, {kDown, 0x43}, {kUp, 0x43},
                           {kDown, 0x44}, {kUp, 0x44}}))
      << Describe(ListRows(events_));
  ExpectStoredAsShown(id, L"Reload");

  // Delete the last two events.
  for (int i = 0; i < 2; ++i) {
    int last = static_cast<int>(Send(events_, LB_GETCOUNT)) - 1;
    ClickEventRow(last);
    ASSERT_TRUE(WaitForSelectedEvent(last));
    Click(page_, kDeleteEvent);
    ASSERT_TRUE(WaitUntil([&] { return Send(events_, LB_GETCOUNT) == last; }, kWait));
  }
  ASSERT_TRUE(WaitForRows({{kDown, 0x45}, {kUp, 0x45}, {kPause, 500}, {kDown, 0x43}, {kUp, 0x43}}));
  ExpectStoredAsShown(id, L"Reload");

  // The loop count: 70000 is mended to 65534 within the check's period and stored as 65533;
  // then 3.
  SetControlText(loopEdit_, L"70000");
  ASSERT_TRUE(WaitUntil([&] { return ControlText(loopEdit_, 128) == L"65534"; }, 5000));
  EXPECT_EQ(65533u, StoredMacro(id)->loopCount);
  SetControlText(loopEdit_, L"3");
  ExpectStoredAsShown(id, L"Reload");
  EXPECT_EQ(3u, StoredMacro(id)->loopCount);

  // Give the macro to the first side button through the profile, Apply, and press it.
  app_.Terminate();
  KillProcesses(L"T7Mouse.exe");
  ProfileRecord profile = DefaultProfileRecord(u"");
  profile.buttons[3].functionCode = kFunctionMacro;
  profile.buttons[3].label = u"Reload";
  {
    std::wstring folder = Dist(L"Profile");
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<uint8_t> bytes = EncodeProfileRecord(profile);
    bytes.push_back(0);
    HANDLE f = CreateFileW(JoinPath(folder, L"Profile1.cfg").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
  }
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[0].macroIds[3] = id;
  RegistrySettingsStore settings;
  ASSERT_TRUE(settings.CreateKey(u"Software\\ZELVO\\T7Mouse", kKeyAllAccess));
  ASSERT_TRUE(settings.WriteValue(u"Software\\ZELVO\\T7Mouse", u"ConfigInfo", kValueBinary,
                                  EncodeProfileTable(table)));

  main_ = StartAndRestore();
  ASSERT_NE(nullptr, main_);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main_, {760, 524});  // Apply
  ASSERT_TRUE(WaitUntil([] {
    json state = json::parse(Vmouse(L"state").out, nullptr, false);
    return state.is_object() && state["rate"] == 1;
  }, kWait));
  CapturedRun press = Vmouse(L"press 3");
  json did = json::parse(press.out, nullptr, false);
  ASSERT_EQ("macro", did.value("did", "")) << press.out;
  EXPECT_EQ(3, did["loop"].get<int>());
  // E is HID usage 0x08, C is 0x06; the 500 ms pause follows the release of E.
  EXPECT_EQ(json::parse(R"(["down:0x08", "up:0x08", "wait:500", "down:0x06", "up:0x06"])"),
            did["steps"])
      << press.out;

  // Renaming the macro relabels the button that uses it: an Apply from another page than the
  // mouse page stores the new label in the profile file.
  ASSERT_TRUE(ShowMacroPage());
  ASSERT_EQ(1, Send(macros_, LB_GETCOUNT));
  MovePointer(page_, {150, 44 + 9});  // the list finds the row to rename under the pointer
  Post(macros_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(52, 9));
  ASSERT_TRUE(WaitUntil([&] { return (rename = FindWindowExW(macros_, nullptr, L"Edit", nullptr)) != nullptr; }, kWait));
  EXPECT_EQ(L"Reload", ControlText(rename, 128));
  SetControlText(rename, L"Fire");
  PostKey(rename, VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return StoredMacro(id) && StoredMacro(id)->name == u"Fire"; }, kWait));
  Click(main_, kPerformancePageTab);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(page_); }, kWait));
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main_, {760, 524});  // Apply
  ASSERT_TRUE(WaitUntil([&] {
    std::optional<ProfileRecord> saved = ReadProfileFile();
    return saved && saved->buttons[3].label == u"Fire";
  }, kWait));
}

TEST_F(MacroPage, LeavingThePageWhileRecordingStopsAndSavesTheRecording) {
  ASSERT_TRUE(OpenMacroPage());
  const uint32_t id = AddMacro();
  ASSERT_NE(0u, id);
  std::vector<Row> macroRows = ListRows(macros_);
  ASSERT_EQ(1u, macroRows.size());
  EXPECT_EQ(L"New macro", macroRows[0].text);

  Click(page_, kPauseSwitch);
  ASSERT_TRUE(RecordKey('F')) << Describe(ListRows(events_));

  Click(main_, kMousePageTab);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(page_); }, kWait));
  ASSERT_TRUE(WaitForCaption(L"Record"));
  ExpectStoredAsShown(id, L"New macro");
  EXPECT_EQ((std::vector<uint32_t>{0xC0000046, 0xE0000046}), StoredMacro(id)->events);
}

TEST_F(MacroPage, ExitingWhileRecordingSavesTheRecording) {
  const struct {
    const char* how;
    UINT message;
    WPARAM wParam;
  } exits[] = {{"the tray menu's exit", WM_COMMAND, kTrayExitCommand},
               {"closing the window", WM_CLOSE, 0}};
  for (const auto& exit : exits) {
    SCOPED_TRACE(exit.how);
    ASSERT_TRUE(OpenMacroPage());
    const uint32_t id = AddMacro();
    ASSERT_NE(0u, id);
    Click(page_, kPauseSwitch);
    ASSERT_TRUE(RecordKey('F')) << Describe(ListRows(events_));
    Post(main_, exit.message, exit.wParam);
    ASSERT_TRUE(app_.WaitForExit(kWait).has_value());
    ASSERT_TRUE(StoredMacro(id).has_value());
    EXPECT_EQ((std::vector<uint32_t>{0xC0000046, 0xE0000046}), StoredMacro(id)->events);
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, MacroKey(id)));
  }
}

TEST_F(MacroPage, AnAutomaticProfileSwitchEndsAndSavesARecording) {
  WriteTableWithTiedProgram(2, u"t7testapp.exe");
  WriteProfileFile(DistVirtualDir(), 2, DefaultProfileRecord(u"Third"));
  ASSERT_TRUE(OpenMacroPage());
  const uint32_t id = AddMacro();
  ASSERT_NE(0u, id);
  Click(page_, kPauseSwitch);
  ASSERT_TRUE(RecordKey('G')) << Describe(ListRows(events_));

  Process game;
  ASSERT_TRUE(game.Start(JoinPath(BinDir(), L"t7testapp.exe")));
  ASSERT_TRUE(WaitUntil([] { return ReadTable().entries[2].active == 1; }, kWait));
  EXPECT_TRUE(WaitForCaption(L"Record"));
  ASSERT_TRUE(StoredMacro(id).has_value());
  EXPECT_EQ((std::vector<uint32_t>{0xC0000047, 0xE0000047}), StoredMacro(id)->events);
  game.Terminate();
}

TEST_F(MacroPage, ModifyTakesTheKeyPressedAndAValueBoxWithoutANumberChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(PutMacro(0x111, MacroBytes(0x111, 1, "Edit", {0xC0000041, 0xA0000064, 0xE0000041})));
  ASSERT_TRUE(OpenMacroPage());
  ASSERT_TRUE(WaitForRows({{kDown, 0x41}, {kPause, 100}, {kUp, 0x41}})) << Describe(ListRows(events_));

  // Modify on the key-up row: the key pressed next shows in the value box, and OK makes the
  // row a key-up of that key.
  ClickEventRow(2);
  ASSERT_TRUE(WaitForSelectedEvent(2));
  ASSERT_TRUE(Modify());
  SendKeys({'B'});
  ASSERT_TRUE(WaitUntil([&] { return ControlText(valueEdit_, 128) == L"B"; }, kWait))
      << "the value box reads " << ControlText(valueEdit_, 128).size() << " characters";
  Click(page_, kOk);
  ASSERT_TRUE(WaitForRows({{kDown, 0x41}, {kPause, 100}, {kUp, 0x42}})) << Describe(ListRows(events_));
  EXPECT_EQ(L"B", ListRows(events_)[2].text);
  ASSERT_TRUE(WaitForValueBox(false));
  const std::vector<uint32_t> modified{0xC0000041, 0xA0000064, 0xE0000042};
  EXPECT_EQ(modified, StoredMacro(0x111)->events);

  // OK with the value box left empty: Modify on the pause and insert-pause change nothing.
  ClickEventRow(1);
  ASSERT_TRUE(WaitForSelectedEvent(1));
  ASSERT_TRUE(Modify());
  Click(page_, kOk);
  ASSERT_TRUE(WaitForValueBox(false));
  ClickEventRow(2);
  ASSERT_TRUE(WaitForSelectedEvent(2));
  ASSERT_TRUE(OpenInsertArea());
  Click(page_, kInsertPauseChoice);
  ASSERT_TRUE(WaitForValueBox(true));
  EXPECT_EQ(L"", ControlText(valueEdit_, 128));
  Click(page_, kOk);
  ASSERT_TRUE(WaitForValueBox(false));
  EXPECT_TRUE(RowsAre(ListRows(events_), {{kDown, 0x41}, {kPause, 100}, {kUp, 0x42}}))
      << Describe(ListRows(events_));
  EXPECT_EQ(modified, StoredMacro(0x111)->events);
}

// Every way out of the modify or insert area ends its key capture: a recording made after
// each records its keys.
TEST_F(MacroPage, KeyCaptureEndsOnEveryWayOutOfTheModifyAndInsertArea) {
  ASSERT_NO_FATAL_FAILURE(PutMacro(0x111, MacroBytes(0x111, 1, "Edit", {0xC0000041, 0xA0000064, 0xE0000041})));
  ASSERT_NO_FATAL_FAILURE(PutMacro(0x222, MacroBytes(0x222, 1, "Spare", {0xC0000043})));
  ASSERT_NO_FATAL_FAILURE(PutMacro(0x333, MacroBytes(0x333, 1, "Probe", {0xC000005A})));
  ASSERT_TRUE(OpenMacroPage());
  ASSERT_EQ(3, Send(macros_, LB_GETCOUNT));
  Click(page_, kPauseSwitch);

  // Modify on the key row of the macro in row 0 (capture on), then what the case does.
  auto modifyKeyRow = [&] {
    ASSERT_TRUE(SelectRow(macros_, 0, [&](int row) { ClickMacroRow(row); }));
    ASSERT_TRUE(SelectRow(events_, 0, [&](int row) { ClickEventRow(row); }));
    ASSERT_TRUE(Modify());
  };
  auto setPause = [&](const wchar_t* value) {
    ClickEventRow(1);
    ASSERT_TRUE(WaitForSelectedEvent(1));
    SetControlText(valueEdit_, value);
    Click(page_, kOk);
    ASSERT_TRUE(WaitForValueBox(false));
  };
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"OK on a pause row", [&] { setPause(L"250"); }},
      {"a Modify on a pause row", [&] {
         ClickEventRow(1);
         ASSERT_TRUE(WaitForSelectedEvent(1));
         ASSERT_TRUE(Modify());
         // A key pressed now is no pause value: the box keeps what is typed into it.
         SendKeys({VK_F6});
         ClickEventRow(0);
         ASSERT_TRUE(WaitForSelectedEvent(0));
         EXPECT_NE(L"F6", ControlText(valueEdit_, 128));
         setPause(L"300");
         EXPECT_TRUE(WaitForRows({{kDown, 0x41}, {kPause, 300}, {kUp, 0x41}})) << Describe(ListRows(events_));
       }},
      {"leaving the page", [&] { LeavePageAndReturn(); }},
      {"hiding the window", [&] { LeaveAndRestore(kClose); }},
      {"minimising the window", [&] { LeaveAndRestore(kMinimise); }},
      {"deleting the macro", [&] {
         Click(page_, kDeleteMacro);
         ASSERT_TRUE(WaitUntil([&] { return Send(macros_, LB_GETCOUNT) == 2; }, kWait));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(modifyKeyRow());
    ASSERT_NO_FATAL_FAILURE(c.leave());
    ASSERT_NO_FATAL_FAILURE(ExpectNoKeyCapture(static_cast<int>(Send(macros_, LB_GETCOUNT)) - 1, c.name));
  }

  // Insert-key with no macro selected (the one in row 0 deleted), then the page left.
  ClickMacroRow(0);
  ASSERT_TRUE(WaitForSelectedMacro(0));
  Click(page_, kDeleteMacro);
  ASSERT_TRUE(WaitUntil([&] { return Send(macros_, LB_GETCOUNT) == 1; }, kWait));
  ASSERT_EQ(LB_ERR, Send(macros_, LB_GETCURSEL));
  ASSERT_TRUE(OpenInsertArea());
  Click(page_, kInsertKeyChoice);
  ASSERT_TRUE(WaitForValueBox(true));
  ASSERT_NO_FATAL_FAILURE(LeavePageAndReturn());
  ExpectNoKeyCapture(0, "leaving the page with no macro selected");
}

// A stored record that the page cannot show whole (an event of an unknown kind, a loop count
// of 0) stays as it is until the user changes it.
TEST_F(MacroPage, AShownRecordIsStoredAgainOnlyWhenTheUserChangesIt) {
  const std::vector<uint8_t> stored =
      MacroBytes(0x444, 0, "Odd", {0xC0000041, 0xE0000041, 0x55000001, 0xC0000042});
  ASSERT_NO_FATAL_FAILURE(PutMacro(0x444, stored));
  ASSERT_TRUE(OpenMacroPage());
  ASSERT_TRUE(WaitForRows({{kDown, 0x41}, {kUp, 0x41}})) << Describe(ListRows(events_));
  // The loop-count check mends the text it shows within its period.
  ASSERT_TRUE(WaitUntil([&] { return ControlText(loopEdit_, 128) == L"1"; }, kWait));
  ASSERT_NO_FATAL_FAILURE(LeavePageAndReturn());
  ASSERT_NO_FATAL_FAILURE(LeaveAndRestore(kClose));
  ASSERT_NO_FATAL_FAILURE(LeaveAndRestore(kMinimise));
  EXPECT_EQ(stored, StoredBytes(0x444));

  // What the user types into the loop count is stored, and mended by the check.
  const struct {
    const wchar_t* typed;
    const wchar_t* mended;
    uint32_t loopCount;
  } loops[] = {{L"70000", L"65534", 65533}, {L"", L"1", 1}, {L"0", L"1", 1}};
  for (const auto& loop : loops) {
    SetControlText(loopEdit_, loop.typed);
    ASSERT_TRUE(WaitUntil([&] { return ControlText(loopEdit_, 128) == loop.mended; }, kWait));
    EXPECT_EQ(loop.loopCount, StoredMacro(0x444)->loopCount);
    EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xE0000041}), StoredMacro(0x444)->events);
  }
}

}  // namespace
}  // namespace t7
