// The setup program under Wine, in a Wine prefix of its own that no other test has touched
// (scripts/test makes it fresh for this binary): silent installs, the installed configurator,
// upgrades over an installation in use, and both ways of uninstalling.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/harness.h"

namespace {

using namespace t7::harness;

constexpr wchar_t kDefaultFolder[] = L"C:\\Program Files\\Zelvo\\T7Mouse";
constexpr wchar_t kMakerFolder[] = L"C:\\Program Files\\Zelvo";
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZelvoT7Mouse";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Zelvo T7 Mouse";
constexpr wchar_t kSettingsKey[] = L"Software\\ZELVO\\T7Mouse";
constexpr wchar_t kMacroKey[] = L"Software\\ZELVO\\T7Mouse\\Macro\\4660";
constexpr wchar_t kMainTitle[] = L"Zelvo T7 Mouse Driver Program";
constexpr wchar_t kInfoTitle[] = L"ZelvoT7InfoDlg";
constexpr DWORD kWait = 60000;

// The programs' files as the build ships them, relative to the folder.
constexpr const wchar_t* kProgramFiles[] = {L"T7Mouse.exe", L"Capturo.exe", L"Tessor.dll",
                                            L"Pavlix.dll", L"Corvel.dll"};

std::wstring SourceFile(const std::wstring& relative) {
  std::wstring path = L"Z:" T7_SOURCE_DIR L"/" + relative;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool DirectoryExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Every file under `dir`, relative to it, with its size.
void ListFiles(const std::wstring& dir, const std::wstring& prefix,
               std::map<std::wstring, uint64_t>& out) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(JoinPath(dir, L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ListFiles(JoinPath(dir, name), prefix + name + L"\\", out);
    } else {
      out[prefix + name] = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

std::map<std::wstring, uint64_t> FilesOf(const std::wstring& dir) {
  std::map<std::wstring, uint64_t> files;
  ListFiles(dir, L"", files);
  return files;
}

// What the setup program carries: the build's folder without the profiles that running the
// build there leaves behind (they are a user's settings, not program files).
std::map<std::wstring, uint64_t> ShippedFiles() {
  std::map<std::wstring, uint64_t> files = FilesOf(DistDir());
  std::erase_if(files, [](const auto& entry) { return entry.first.rfind(L"Profile\\", 0) == 0; });
  return files;
}

void RemoveTree(const std::wstring& dir) {
  std::wstring from = dir + L'\0';
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  SHFileOperationW(&op);
}

std::wstring Folder(int csidl) {
  wchar_t path[MAX_PATH];
  return SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK ? path
                                                                                    : L"";
}

std::wstring MenuFolder() { return JoinPath(Folder(CSIDL_COMMON_PROGRAMS), L"Zelvo T7 Mouse"); }

std::optional<std::wstring> ReadString(HKEY root, const std::wstring& key,
                                       const std::wstring& name) {
  auto value = ReadRegistryValue(root, key, name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
  std::wstring text(reinterpret_cast<const wchar_t*>(value->data.data()),
                    value->data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

std::optional<DWORD> ReadDword(HKEY root, const std::wstring& key, const std::wstring& name) {
  auto value = ReadRegistryValue(root, key, name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  return *reinterpret_cast<const DWORD*>(value->data.data());
}

bool KeyExists(HKEY root, const std::wstring& key) {
  HKEY h;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// Rights that let a holder change or remove a registry key (or its rights).
constexpr ACCESS_MASK kChangingRights = GENERIC_WRITE | GENERIC_ALL | DELETE | WRITE_DAC |
                                        WRITE_OWNER | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                                        KEY_CREATE_LINK;

// Users, Everyone, Authenticated Users, Interactive: the groups a standard user is in.
bool IsUsersSid(PSID sid) {
  for (const wchar_t* text : {L"BU", L"WD", L"AU", L"IU"}) {
    PSID known = nullptr;
    if (!ConvertStringSidToSidW(text, &known)) continue;
    const bool same = EqualSid(sid, known);
    LocalFree(known);
    if (same) return true;
  }
  return false;
}

struct AceView {
  BYTE type, flags;
  ACCESS_MASK mask;
  std::wstring sid;  // in SDDL form ("BU", "S-1-5-18", ...)
};

std::vector<AceView> AcesOf(PACL dacl) {
  std::vector<AceView> aces;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) continue;
    auto* header = static_cast<ACE_HEADER*>(ace);
    AceView view{header->AceType, header->AceFlags, 0, L""};
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE) {
      auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
      view.mask = allowed->Mask;
      PSID sid = &allowed->SidStart;
      wchar_t* text = nullptr;
      if (ConvertSidToStringSidW(sid, &text)) {
        view.sid = text;
        LocalFree(text);
      }
      if (IsUsersSid(sid)) view.sid = L"users:" + view.sid;
    }
    aces.push_back(view);
  }
  return aces;
}

// What users may do to a key that changes it, by the DACL (a missing DACL lets anyone do
// anything); every allowed entry of a users' group is counted.
std::vector<std::wstring> UsersChangingRights(PACL dacl, bool present) {
  if (!present || dacl == nullptr) return {L"no DACL: everyone has every right"};
  std::vector<std::wstring> found;
  for (const AceView& ace : AcesOf(dacl)) {
    if (ace.type == ACCESS_ALLOWED_ACE_TYPE && ace.sid.rfind(L"users:", 0) == 0 &&
        (ace.mask & kChangingRights) != 0) {
      wchar_t mask[16];
      swprintf(mask, 16, L"%08lx", static_cast<unsigned long>(ace.mask));
      found.push_back(ace.sid + L" " + mask);
    } else if (ace.type != ACCESS_ALLOWED_ACE_TYPE && ace.type != ACCESS_DENIED_ACE_TYPE) {
      found.push_back(L"an entry of type " + std::to_wstring(ace.type));
    }
  }
  return found;
}

// The Unix path of a Windows path in the prefix (Wine's own export).
std::string UnixPath(const std::wstring& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* unix = toUnix(path.c_str());
  std::string text = unix ? unix : "";
  HeapFree(GetProcessHeap(), 0, unix);
  return text;
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Runs a Unix program of the host to its end (Wine starts ELF programs as they are).
bool RunUnix(const std::wstring& program, const std::wstring& arguments) {
  Process unix;
  if (!unix.Start(program, arguments, L"Z:\\")) return false;
  return unix.WaitForExit(kWait).has_value();
}

bool IsLink(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A symbolic link made from the Linux side, as a user with rights in the folder could make a
// junction or link on Windows.
bool MakeLink(const std::wstring& link, const std::wstring& target) {
  std::string from = UnixPath(link), to = UnixPath(target);
  if (from.empty() || to.empty()) return false;
  RunUnix(L"Z:\\bin\\ln", L"-s \"" + Wide(to) + L"\" \"" + Wide(from) + L"\"");
  return WaitUntil([&] { return IsLink(link); }, kWait);
}

void RemoveLink(const std::wstring& link) {
  if (IsLink(link)) RunUnix(L"Z:\\bin\\rm", L"-f \"" + Wide(UnixPath(link)) + L"\"");
}

void WriteBinary(const std::wstring& key, const std::wstring& name, const std::string& bytes) {
  HKEY h;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &h, nullptr));
  RegSetValueExW(h, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(h);
}

std::string ReadBinary(const std::wstring& key, const std::wstring& name) {
  auto value = ReadRegistryValue(HKEY_LOCAL_MACHINE, key, name);
  return value ? std::string(value->data.begin(), value->data.end()) : std::string();
}

// The program path a shortcut starts, or empty.
std::wstring ShortcutTarget(const std::wstring& link) {
  std::wstring target;
  IShellLinkW* shell = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shell))))
    return target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) &&
        SUCCEEDED(shell->GetPath(path, MAX_PATH, nullptr, 0)))
      target = path;
    file->Release();
  }
  shell->Release();
  return target;
}

// "a.b.c" of a program's version resource.
std::wstring ProductVersion(const std::wstring& program) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  std::vector<BYTE> data(size);
  if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, data.data())) return L"";
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length)) return L"";
  return std::to_wstring(HIWORD(info->dwProductVersionMS)) + L"." +
         std::to_wstring(LOWORD(info->dwProductVersionMS)) + L"." +
         std::to_wstring(HIWORD(info->dwProductVersionLS));
}

struct DialogSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<DialogSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  if (pid == s->pid && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770") {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The visible top-level dialog of a process (the wizard), or null.
HWND DialogOf(DWORD processId) {
  DialogSearch search{processId, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct ControlSearch {
  const std::wstring* text;
  int id;
  HWND found;
};

BOOL CALLBACK MatchControl(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<ControlSearch*>(param);
  if (!IsWindowVisible(hwnd)) return TRUE;
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  if ((s->id >= 0 && GetDlgCtrlID(hwnd) == s->id) || (s->id < 0 && *s->text == buffer)) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A visible control anywhere inside `window` whose text is `text` (or whose id is `id`).
HWND VisibleControl(HWND window, const std::wstring& text, int id = -1) {
  ControlSearch search{&text, id, nullptr};
  EnumChildWindows(window, MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct TitledDialogSearch {
  const wchar_t* title;
  int controlId;
  HWND found;
};

BOOL CALLBACK MatchTitledDialog(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<TitledDialogSearch*>(param);
  wchar_t cls[32] = {}, title[128] = {};
  GetClassNameW(hwnd, cls, 32);
  GetWindowTextW(hwnd, title, 128);
  std::wstring text = title;
  while (!text.empty() && text.back() == L' ') text.pop_back();  // the wizard's ends in a blank
  if (IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770" && text == s->title &&
      VisibleControl(hwnd, L"", s->controlId) != nullptr) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level dialog of that title holding a visible control of that id, of any
// process (the uninstaller runs from a copy of itself).
HWND TitledDialogWith(const wchar_t* title, int controlId) {
  TitledDialogSearch search{title, controlId, nullptr};
  EnumWindows(MatchTitledDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForControl(HWND window, const std::wstring& text, int id = -1) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = VisibleControl(window, text, id)) != nullptr; }, 20000);
  return found;
}

// Presses a wizard button (Next, Install and Finish are all id 1).
void PressButton(HWND wizard, int id) {
  HWND button = GetDlgItem(wizard, id);
  PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void SetChecked(HWND button, bool checked) {
  if ((SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) != checked)
    SendMessageW(button, BM_CLICK, 0, 0);
}

std::wstring SetupProgram() {
  std::wstring dir = JoinPath(BinDir(), L"..\\..\\release");
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(JoinPath(dir, L"T7MouseSetup-*.exe").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return L"";
  FindClose(find);
  return JoinPath(dir, data.cFileName);
}

// A stand-in for a running configurator: a hidden top-level window with its main window's
// title, on a thread of its own. It ends on a close request only when told to.
class RunningConfigurator {
 public:
  explicit RunningConfigurator(bool endsOnClose) : endsOnClose_(endsOnClose) {
    thread_ = std::thread([this] { Run(); });
    WaitUntil([this] { return window_.load() != nullptr; }, 10000);
  }
  ~RunningConfigurator() {
    if (HWND w = window_.load()) PostMessageW(w, WM_APP, 0, 0);
    thread_.join();
  }
  bool Exists() const { return window_.load() != nullptr; }
  int CloseRequests() const { return closeRequests_.load(); }
  bool Ended() const { return ended_.load(); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RunningConfigurator*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_CLOSE) {
      ++self->closeRequests_;
      if (self->endsOnClose_) DestroyWindow(hwnd);
      return 0;
    }
    if (self && message == WM_APP) {
      DestroyWindow(hwnd);
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  void Run() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Proc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"T7InstallerTestConfigurator";
    RegisterClassW(&cls);
    HWND hwnd = CreateWindowExW(0, cls.lpszClassName, kMainTitle, WS_OVERLAPPED, 0, 0, 100, 100,
                                nullptr, nullptr, cls.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = hwnd;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    ended_ = true;
    window_ = nullptr;
  }

  bool endsOnClose_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<int> closeRequests_{0};
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

class Installer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitialize(nullptr); }

  void SetUp() override {
    setup_ = SetupProgram();
    ASSERT_FALSE(setup_.empty()) << "no build/release/T7MouseSetup-*.exe (scripts/package)";
    RemoveEverything();
  }
  void TearDown() override { RemoveEverything(); }

  // Leaves the machine as if nothing had ever been installed.
  static void RemoveEverything() {
    RemoveTree(kMakerFolder);
    RemoveTree(kCustomFolder);
    RemoveTree(MenuFolder());
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"Software\\ZELVO");
    HKEY run;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_ALL_ACCESS, &run) == ERROR_SUCCESS) {
      RegDeleteValueW(run, kRunValue);
      RegCloseKey(run);
    }
  }

  // Runs the setup program; its exit code, or 259 when it did not end in time.
  DWORD RunSetup(const std::wstring& arguments) {
    Process setup;
    if (!setup.Start(setup_, arguments)) return 1000;
    return setup.WaitForExit(kWait).value_or(STILL_ACTIVE);
  }

  // Runs the uninstaller the way the list of installed programs does: it copies itself away
  // and ends at once, so the effect is waited for.
  bool Uninstall(const std::wstring& folder, const std::wstring& arguments) {
    Process uninstaller;
    if (!uninstaller.Start(JoinPath(folder, L"Uninstall.exe"), arguments)) return false;
    if (!uninstaller.WaitForExit(kWait)) return false;
    return WaitUntil([&] {
      return !KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey) &&
             !FileExists(JoinPath(folder, L"Uninstall.exe"));
    }, kWait);
  }

  // The program files of the build and the chosen language are in `folder`.
  void ExpectInstalled(const std::wstring& folder, const std::wstring& languageFile) {
    std::map<std::wstring, uint64_t> dist = ShippedFiles();
    std::map<std::wstring, uint64_t> installed = FilesOf(folder);
    for (const wchar_t* name : kProgramFiles) EXPECT_EQ(1u, dist.count(name)) << name;
    for (const auto& [name, size] : dist) {
      if (name == L"language.xml") continue;
      ASSERT_EQ(1u, installed.count(name)) << "missing " << testing::PrintToString(name);
      EXPECT_EQ(size, installed[name]) << testing::PrintToString(name);
    }
    EXPECT_TRUE(FileExists(JoinPath(folder, L"Uninstall.exe")));
    EXPECT_TRUE(DirectoryExists(JoinPath(folder, L"Profile")));
    EXPECT_EQ(ReadBytes(SourceFile(languageFile)), ReadBytes(JoinPath(folder, L"language.xml")));
  }

  // Nothing of the program is left in `folder`, the menu, the list and the start-up list.
  void ExpectProgramRemoved(const std::wstring& folder) {
    for (const auto& entry : ShippedFiles())
      EXPECT_FALSE(FileExists(JoinPath(folder, entry.first))) << testing::PrintToString(entry.first);
    EXPECT_FALSE(FileExists(JoinPath(folder, L"language.xml")));
    EXPECT_FALSE(FileExists(JoinPath(folder, L"Uninstall.exe")));
    EXPECT_FALSE(DirectoryExists(JoinPath(folder, L"skins")));
    EXPECT_FALSE(DirectoryExists(MenuFolder()));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue).has_value());
  }

  // Settings as a user leaves them: a changed first profile, a table and one macro.
  void ChangeSettings(const std::wstring& folder) {
    profile_.assign(22585, '\0');
    for (size_t i = 0; i < profile_.size(); ++i) profile_[i] = static_cast<char>(i * 7 + 3);
    WriteBytes(JoinPath(folder, L"Profile\\Profile1.cfg"), profile_);
    table_ = std::string(8000, '\x5A');
    macro_ = std::string("\x12\x34\xE8\xE8 recorded keys", 18);
    WriteBinary(kSettingsKey, L"ConfigInfo", table_);
    WriteBinary(kMacroKey, L"Macro", macro_);
  }

  void ExpectSettingsKept(const std::wstring& folder) {
    EXPECT_EQ(profile_, ReadBytes(JoinPath(folder, L"Profile\\Profile1.cfg")));
    EXPECT_EQ(table_, ReadBinary(kSettingsKey, L"ConfigInfo"));
    EXPECT_EQ(macro_, ReadBinary(kMacroKey, L"Macro"));
  }

  static constexpr wchar_t kCustomFolder[] = L"C:\\Games\\Zelvo T7";
  std::wstring setup_;
  std::string profile_, table_, macro_;
};

TEST_F(Installer, SilentInstallPutsFilesShortcutsListEntryAndStartValueInPlace) {
  ASSERT_EQ(0u, RunSetup(L"/S /AUTOSTART=1 /LANGUAGE=zh-CN"));
  ExpectInstalled(kDefaultFolder, L"lang/zh-CN/language.xml");

  std::wstring program = JoinPath(kDefaultFolder, L"T7Mouse.exe");
  std::wstring uninstaller = JoinPath(kDefaultFolder, L"Uninstall.exe");
  // Named in the language the setup spoke: "T7 鼠标", "卸载 T7 鼠标".
  EXPECT_EQ(program, ShortcutTarget(JoinPath(MenuFolder(), L"T7 \u9f20\u6807.lnk")));
  EXPECT_EQ(uninstaller,
            ShortcutTarget(JoinPath(MenuFolder(), L"\u5378\u8f7d T7 \u9f20\u6807.lnk")));

  EXPECT_EQ(L"Zelvo T7 Mouse", ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"));
  EXPECT_EQ(ProductVersion(JoinPath(DistDir(), L"T7Mouse.exe")),
            ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"));
  EXPECT_EQ(L"ZELVO", ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher"));
  EXPECT_EQ(program + L",0", ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon"));
  EXPECT_EQ(L"\"" + uninstaller + L"\"",
            ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"));
  EXPECT_EQ(L"\"" + uninstaller + L"\" /S",
            ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString"));
  EXPECT_EQ(std::wstring(kDefaultFolder),
            ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation"));
  uint64_t bytes = 0;
  for (const auto& entry : FilesOf(kDefaultFolder)) bytes += entry.second;
  auto size = ReadDword(HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize");
  ASSERT_TRUE(size.has_value());
  EXPECT_NEAR(static_cast<double>(bytes) / 1024, static_cast<double>(*size), 64.0);

  EXPECT_EQ(L"\"" + program + L"\"", ReadString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue));
}

TEST_F(Installer, ChosenFolderWithoutStartingWithWindowsInEnglish) {
  ASSERT_EQ(0u, RunSetup(L"/S /AUTOSTART=0 /LANGUAGE=en /D=" + std::wstring(kCustomFolder)));
  ExpectInstalled(kCustomFolder, L"lang/language.xml");
  EXPECT_FALSE(DirectoryExists(kDefaultFolder));
  EXPECT_EQ(JoinPath(kCustomFolder, L"T7Mouse.exe"),
            ShortcutTarget(JoinPath(MenuFolder(), L"T7 Mouse.lnk")));
  EXPECT_EQ(JoinPath(kCustomFolder, L"Uninstall.exe"),
            ShortcutTarget(JoinPath(MenuFolder(), L"Uninstall T7 Mouse.lnk")));
  EXPECT_EQ(std::wstring(kCustomFolder),
            ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation"));
  EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue).has_value());
}

TEST_F(Installer, InstalledConfiguratorStartsFromItsFolderAndShowsTheMessageWithoutMouse) {
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=zh-CN"));
  std::wstring program = JoinPath(kDefaultFolder, L"T7Mouse.exe");
  Process app;
  ASSERT_TRUE(app.Start(program, L"", L"C:\\"));
  HWND info = WaitForWindow(kInfoTitle, kWait, true, app.Id());
  ASSERT_NE(info, nullptr);
  wchar_t image[MAX_PATH];
  DWORD length = MAX_PATH;
  ASSERT_TRUE(QueryFullProcessImageNameW(app.Handle(), 0, image, &length));
  EXPECT_EQ(0, lstrcmpiW(program.c_str(), image)) << testing::PrintToString(std::wstring(image));
  EXPECT_EQ(nullptr, FindTopLevel(kMainTitle, false, app.Id()));
  Screenshot(info, L"installed_mouse_missing_zh-CN");
  Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(app.WaitForExit(kWait).has_value());
}

TEST_F(Installer, UpgradeKeepsProfilesTableAndMacrosAndTakesTheNewLanguage) {
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=en"));
  ChangeSettings(kDefaultFolder);
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=zh-CN"));
  ExpectInstalled(kDefaultFolder, L"lang/zh-CN/language.xml");
  ExpectSettingsKept(kDefaultFolder);
  // Without options, a later upgrade keeps the language and the start choice made before.
  ASSERT_EQ(0u, RunSetup(L"/S /AUTOSTART=0"));
  ASSERT_EQ(0u, RunSetup(L"/S"));
  EXPECT_EQ(ReadBytes(SourceFile(L"lang/zh-CN/language.xml")),
            ReadBytes(JoinPath(kDefaultFolder, L"language.xml")));
  EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue).has_value());
  ExpectSettingsKept(kDefaultFolder);
}

TEST_F(Installer, UpgradeClosesARunningConfiguratorFirst) {
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=en"));
  RunningConfigurator running(true);
  ASSERT_TRUE(running.Exists());
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=zh-CN"));
  EXPECT_EQ(1, running.CloseRequests());
  EXPECT_TRUE(running.Ended());
  ExpectInstalled(kDefaultFolder, L"lang/zh-CN/language.xml");
}

TEST_F(Installer, SilentUpgradeStopsUntouchedWhenTheConfiguratorDoesNotEnd) {
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=en"));
  std::wstring language = JoinPath(kDefaultFolder, L"language.xml");
  WriteBytes(language, "left by the first installation");
  RunningConfigurator running(false);
  ASSERT_TRUE(running.Exists());
  DWORD code = RunSetup(L"/S /LANGUAGE=zh-CN");
  EXPECT_NE(0u, code);
  EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), code);
  EXPECT_GE(running.CloseRequests(), 1);
  EXPECT_FALSE(running.Ended());
  EXPECT_EQ("left by the first installation", ReadBytes(language));
}

TEST_F(Installer, SilentUninstallRemovesEverythingButTheSettings) {
  ASSERT_EQ(0u, RunSetup(L"/S /AUTOSTART=1"));
  ChangeSettings(kDefaultFolder);
  ASSERT_TRUE(Uninstall(kDefaultFolder, L"/S"));
  ExpectProgramRemoved(kDefaultFolder);
  ExpectSettingsKept(kDefaultFolder);
  // Installing again finds them where they were.
  ASSERT_EQ(0u, RunSetup(L"/S"));
  ExpectSettingsKept(kDefaultFolder);
}

TEST_F(Installer, SilentUninstallOfAnUnusedInstallationLeavesNoFolder) {
  ASSERT_EQ(0u, RunSetup(L"/S"));
  ASSERT_TRUE(Uninstall(kDefaultFolder, L"/S"));
  ExpectProgramRemoved(kDefaultFolder);
  EXPECT_TRUE(WaitUntil([] { return !DirectoryExists(kMakerFolder); }, kWait));
}

TEST_F(Installer, UninstallToldToRemoveTheSettingsRemovesThemToo) {
  CreateDirectoryW(L"C:\\Games", nullptr);
  ASSERT_EQ(0u, RunSetup(L"/S /AUTOSTART=1 /D=" + std::wstring(kCustomFolder)));
  ChangeSettings(kCustomFolder);
  ASSERT_TRUE(Uninstall(kCustomFolder, L"/S /REMOVESETTINGS"));
  ExpectProgramRemoved(kCustomFolder);
  EXPECT_TRUE(WaitUntil([] { return !DirectoryExists(kCustomFolder); }, kWait));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kSettingsKey));
  // The user's own folder above the installation stays.
  EXPECT_TRUE(DirectoryExists(L"C:\\Games"));
}

// The settings key's rights as the setup leaves them, read back while the wineserver that
// holds them still runs (Wine keeps a key's rights only in the running server).
struct RightsCase {
  const char* name;
  const wchar_t* arguments;
  const wchar_t* folder;
  bool keyGrantedUsersBefore;  // an earlier installation gave users write and delete on it
};

class InstallerRights : public Installer, public ::testing::WithParamInterface<RightsCase> {};

constexpr wchar_t kSettingsObject[] = L"MACHINE\\Software\\ZELVO\\T7Mouse";

TEST_P(InstallerRights, UsersMayNeitherChangeNorDeleteTheSettingsKey) {
  const RightsCase& c = GetParam();
  CreateDirectoryW(L"C:\\Games", nullptr);
  if (c.keyGrantedUsersBefore) {
    WriteBinary(kSettingsKey, L"ConfigInfo", std::string(8000, '\0'));
    PSECURITY_DESCRIPTOR granting = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;CI;KA;;;SY)(A;CI;KA;;;BA)(A;CI;GRGWGXSD;;;BU)", SDDL_REVISION_1, &granting, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(granting, &present, &dacl, &defaulted);
    ASSERT_EQ(ERROR_SUCCESS, SetNamedSecurityInfoW(const_cast<wchar_t*>(kSettingsObject), SE_REGISTRY_KEY,
                                                   DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl,
                                                   nullptr));
    LocalFree(granting);
  }
  ASSERT_EQ(0u, RunSetup(c.arguments));
  ASSERT_TRUE(FileExists(JoinPath(c.folder, L"T7Mouse.exe")));

  PSECURITY_DESCRIPTOR sd = nullptr;
  PACL dacl = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, GetNamedSecurityInfoW(kSettingsObject, SE_REGISTRY_KEY,
                                                 DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                                 &dacl, nullptr, &sd));
  BOOL present = FALSE, defaulted = FALSE;
  GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  EXPECT_EQ(std::vector<std::wstring>{}, UsersChangingRights(dacl, present));
  LocalFree(sd);
  if (c.keyGrantedUsersBefore) {
    EXPECT_EQ(std::string(8000, '\0'), ReadBinary(kSettingsKey, L"ConfigInfo"));  // kept
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstallerRights,
    ::testing::Values(
        RightsCase{"DefaultFolder", L"/S", kDefaultFolder, false},
        RightsCase{"ChosenFolderOutsideProgramFiles", L"/S /D=C:\\Games\\Zelvo T7",
                   L"C:\\Games\\Zelvo T7", false},
        RightsCase{"OverAKeyThatGrantedUsersWrite", L"/S", kDefaultFolder, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The rights the setup script asks for on the program folder (Wine accepts a folder's rights
// but keeps none of them, so what the script requests is what can be checked).
std::string ScriptDefine(const std::string& script, const std::string& name) {
  std::smatch match;
  std::regex define("!define " + name + " \"([^\"]+)\"");
  return std::regex_search(script, match, define) ? match[1].str() : std::string();
}

std::vector<AceView> SddlAces(const std::string& sddl, SECURITY_DESCRIPTOR_CONTROL& control,
                              std::wstring& owner) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  std::vector<AceView> aces;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(Wide(sddl).c_str(), SDDL_REVISION_1,
                                                            &sd, nullptr))
    return aces;
  DWORD revision = 0;
  GetSecurityDescriptorControl(sd, &control, &revision);
  PSID ownerSid = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  wchar_t* text = nullptr;
  if (GetSecurityDescriptorOwner(sd, &ownerSid, &defaulted) && ownerSid &&
      ConvertSidToStringSidW(ownerSid, &text)) {
    owner = text;
    LocalFree(text);
  }
  PACL dacl = nullptr;
  if (GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) && present) aces = AcesOf(dacl);
  LocalFree(sd);
  return aces;
}

bool operator==(const AceView& a, const AceView& b) {
  return a.type == b.type && a.flags == b.flags && a.mask == b.mask && a.sid == b.sid;
}
void PrintTo(const AceView& a, std::ostream* out) {
  *out << "type " << int(a.type) << " flags " << int(a.flags) << " mask " << std::hex << a.mask
       << std::dec << " " << testing::PrintToString(a.sid);
}

TEST(InstallerScript, AsksForAProtectedProgramFolderThatUsersOnlyReadAndRun) {
  const std::string script = ReadBytes(SourceFile(L"installer/t7mouse.nsi"));
  ASSERT_FALSE(script.empty());
  constexpr BYTE kBoth = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  constexpr ACCESS_MASK kFull = 0x001F01FF;        // FILE_ALL_ACCESS
  constexpr ACCESS_MASK kReadExecute = 0x001200A9;  // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE
  struct Case {
    const char* define;
    bool isProtected;
    BYTE flags;
  };
  // The folder itself: protected, nothing from above. A folder inside (Profile\ of an earlier
  // installation): the very same rights, as inherited ones.
  for (Case c : {Case{"PROGRAM_FOLDER_SDDL", true, kBoth}, Case{"INHERITING_FOLDER_SDDL", false,
                                                                static_cast<BYTE>(kBoth | INHERITED_ACE)}}) {
    SCOPED_TRACE(c.define);
    const std::string sddl = ScriptDefine(script, c.define);
    ASSERT_FALSE(sddl.empty());
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    std::wstring owner;
    std::vector<AceView> aces = SddlAces(sddl, control, owner);
    EXPECT_EQ(c.isProtected, (control & SE_DACL_PROTECTED) != 0);
    EXPECT_EQ(L"S-1-5-32-544", owner);  // the Administrators, not the user who ran it
    EXPECT_EQ((std::vector<AceView>{{ACCESS_ALLOWED_ACE_TYPE, c.flags, kFull, L"S-1-5-18"},
                                    {ACCESS_ALLOWED_ACE_TYPE, c.flags, kFull, L"S-1-5-32-544"},
                                    {ACCESS_ALLOWED_ACE_TYPE, c.flags, kReadExecute,
                                     L"users:S-1-5-32-545"}}),
              aces);
  }
  // The folder is made with those rights in one step, and no file or folder is given rights
  // by its name (a name a user might have turned into a link): by-name calls are for the
  // settings key only (SE_REGISTRY_KEY, 4).
  EXPECT_NE(std::string::npos,
            script.find("ConvertStringSecurityDescriptorToSecurityDescriptorW(w \"${PROGRAM_FOLDER_SDDL}\""));
  EXPECT_TRUE(std::regex_search(script, std::regex(R"(CreateDirectoryW\(w "\$INSTDIR", p r\d\))")));
  std::regex byName(R"re(SetNamedSecurityInfoW\(w "([^"]*)", i (\w+))re");
  int calls = 0;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), byName); it != std::sregex_iterator(); ++it) {
    ++calls;
    EXPECT_EQ("4", (*it)[2].str()) << (*it)[1].str();
    EXPECT_EQ("MACHINE\\${SETTINGS_KEY}", (*it)[1].str());
  }
  EXPECT_EQ(1, calls);
  EXPECT_EQ(std::string::npos, script.find("RMDir /r")) << "the uninstaller recurses into a folder";
}

// The uninstaller told to remove the settings, with a link in the profiles' place or inside
// the profile folder (made before the setup took users' rights there away, or by anyone with
// them): it deletes by name in the program's own folders and leaves what a link leads to.
struct LinkCase {
  const char* name;
  bool profileFolderIsTheLink;
  const wchar_t* canary;  // the file in the folder the link leads to
};

class UninstallWithLinks : public Installer, public ::testing::WithParamInterface<LinkCase> {
 protected:
  static constexpr wchar_t kOutside[] = L"C:\\Outside T7";
  static constexpr wchar_t kVirtualKey[] =
      L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\ZELVO\\T7Mouse";
  static constexpr wchar_t kOtherVirtualKey[] =
      L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\T7OtherProgram";
  std::wstring VirtualProfile() const {
    return JoinPath(Folder(CSIDL_LOCAL_APPDATA),
                    L"VirtualStore\\Program Files\\Zelvo\\T7Mouse\\Profile");
  }
  void TearDown() override {
    RemoveLink(JoinPath(kDefaultFolder, L"Profile"));
    RemoveLink(JoinPath(kDefaultFolder, L"Profile\\Backup"));
    RemoveTree(kOutside);
    RemoveTree(JoinPath(Folder(CSIDL_LOCAL_APPDATA), L"VirtualStore"));
    DeleteRegistryTree(HKEY_CURRENT_USER, L"Software\\Classes\\VirtualStore");
    Installer::TearDown();
  }
};

TEST_P(UninstallWithLinks, RemovingTheSettingsLeavesWhatALinkLeadsTo) {
  const LinkCase& c = GetParam();
  ASSERT_EQ(0u, RunSetup(L"/S"));
  ChangeSettings(kDefaultFolder);
  const std::wstring profile = JoinPath(kDefaultFolder, L"Profile");
  ASSERT_TRUE(CreateDirectoryW(kOutside, nullptr));
  WriteBytes(JoinPath(kOutside, c.canary), "canary");
  std::wstring link = JoinPath(profile, L"Backup");
  if (c.profileFolderIsTheLink) {
    ASSERT_TRUE(DeleteFileW(JoinPath(profile, L"Profile1.cfg").c_str()));
    ASSERT_TRUE(RemoveDirectoryW(profile.c_str()));
    link = profile;
  }
  ASSERT_TRUE(MakeLink(link, kOutside));
  ASSERT_EQ("canary", ReadBytes(JoinPath(link, c.canary))) << "the link does not lead there";
  // This user's own copies, as Windows keeps them for a standard user, and another program's.
  ASSERT_TRUE(SHCreateDirectoryExW(nullptr, VirtualProfile().c_str(), nullptr) == ERROR_SUCCESS);
  WriteBytes(JoinPath(VirtualProfile(), L"Profile2.cfg"), "a user's own profile");
  HKEY key;
  for (const wchar_t* path : {kVirtualKey, kOtherVirtualKey}) {
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegCloseKey(key);
  }

  ASSERT_TRUE(Uninstall(kDefaultFolder, L"/S /REMOVESETTINGS"));
  ExpectProgramRemoved(kDefaultFolder);
  EXPECT_EQ("canary", ReadBytes(JoinPath(kOutside, c.canary)));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kSettingsKey));
  if (!c.profileFolderIsTheLink) {
    EXPECT_FALSE(FileExists(JoinPath(profile, L"Profile1.cfg")));
    EXPECT_TRUE(IsLink(link)) << "the link itself is the user's, not the program's";
  }
  EXPECT_FALSE(FileExists(JoinPath(VirtualProfile(), L"Profile2.cfg")));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kVirtualKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kOtherVirtualKey));
}

INSTANTIATE_TEST_SUITE_P(
    Links, UninstallWithLinks,
    ::testing::Values(LinkCase{"LinkedFolderInsideTheProfiles", false, L"canary.txt"},
                      LinkCase{"ProfileFolderReplacedByALink", true, L"Profile1.cfg"}),
    [](const auto& info) { return std::string(info.param.name); });

// The wizard a user clicks through, in each of its languages: welcome, folder, options,
// progress, finish. Its pictures go into the user's guide.
struct WizardCase {
  const wchar_t* language;  // the command line's choice, which the wizard speaks too
  bool wizardInChinese;
  const wchar_t* startWithWindows;  // the options page's check box
  const wchar_t* runNow;            // the finish page's check box
  const wchar_t* otherLanguageFile; // what is installed when the other language is picked
  bool startAtTheEnd;               // leaves the finish page's check box ticked
};

void PrintTo(const WizardCase& c, std::ostream* out) {
  *out << (c.wizardInChinese ? "Chinese wizard" : "English wizard");
}

constexpr wchar_t kChineseChoice[] = L"\u7b80\u4f53\u4e2d\u6587";
constexpr wchar_t kEnglishChoice[] = L"English";

class InstallerWizard : public Installer, public ::testing::WithParamInterface<WizardCase> {};

TEST_P(InstallerWizard, OptionsChosenOnItsPageAreInstalled) {
  const WizardCase& c = GetParam();
  Process setup;
  ASSERT_TRUE(setup.Start(setup_, std::wstring(L"/LANGUAGE=") + c.language));
  HWND wizard = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (wizard = DialogOf(setup.Id())) != nullptr; }, kWait));
  std::wstring suffix = std::wstring(L"_") + c.language;

  ASSERT_NE(nullptr, WaitForControl(wizard, L"", 1));
  Screenshot(wizard, L"installer_welcome" + suffix);
  PressButton(wizard, 1);
  HWND folder = WaitForControl(wizard, L"", 1019);
  ASSERT_NE(nullptr, folder);
  wchar_t path[MAX_PATH] = {};
  SendMessageW(folder, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(path));
  EXPECT_EQ(std::wstring(kDefaultFolder), path);
  Screenshot(wizard, L"installer_folder" + suffix);
  PressButton(wizard, 1);

  // The options page: the other language than the wizard's, and no start with Windows.
  HWND chinese = WaitForControl(wizard, kChineseChoice);
  HWND english = WaitForControl(wizard, kEnglishChoice);
  HWND autoStart = WaitForControl(wizard, c.startWithWindows);
  ASSERT_TRUE(chinese && english && autoStart);
  EXPECT_EQ(BST_CHECKED, SendMessageW(autoStart, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_CHECKED, SendMessageW(c.wizardInChinese ? chinese : english, BM_GETCHECK, 0, 0))
      << "the page starts on the wizard's language";
  SetChecked(autoStart, false);
  SendMessageW(c.wizardInChinese ? english : chinese, BM_CLICK, 0, 0);
  Screenshot(wizard, L"installer_options" + suffix);
  PressButton(wizard, 1);

  HWND runNow = WaitForControl(wizard, c.runNow);
  ASSERT_NE(nullptr, runNow);
  EXPECT_EQ(BST_CHECKED, SendMessageW(runNow, BM_GETCHECK, 0, 0));
  SetChecked(runNow, c.startAtTheEnd);
  Screenshot(wizard, L"installer_finish" + suffix);
  PressButton(wizard, 1);
  ASSERT_EQ(0u, setup.WaitForExit(kWait).value_or(STILL_ACTIVE));

  ExpectInstalled(kDefaultFolder, c.otherLanguageFile);
  EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kRunKey, kRunValue).has_value());
  if (c.startAtTheEnd) {
    // Started after the setup ended; without the mouse it says so.
    HWND info = WaitForWindow(kInfoTitle, kWait, true);
    ASSERT_NE(nullptr, info) << "the configurator was not started";
    Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitForWindowGone(kInfoTitle, kWait));
  } else {
    EXPECT_EQ(nullptr, FindTopLevel(kInfoTitle)) << "the configurator was started anyway";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, InstallerWizard,
    ::testing::Values(
        WizardCase{L"en", false,
                   L"Start the configurator with Windows (it waits in the notification area)",
                   L"Start the T7 Mouse configurator", L"lang/zh-CN/language.xml", false},
        WizardCase{L"zh-CN", true,
                   L"\u968f Windows \u542f\u52a8\u914d\u7f6e\u7a0b\u5e8f\uff08\u5728\u901a"
                   L"\u77e5\u533a\u57df\u4e2d\u8fd0\u884c\uff09",
                   L"\u542f\u52a8 T7 \u9f20\u6807\u914d\u7f6e\u7a0b\u5e8f",
                   L"lang/language.xml", true}),
    [](const auto& info) { return std::string(info.index == 0 ? "English" : "Chinese"); });

// The uninstaller a user starts from the Start menu: its confirmation page, then the question
// about the profiles and macros, answered both ways.
class InteractiveUninstall : public Installer, public ::testing::WithParamInterface<bool> {};

TEST_P(InteractiveUninstall, AsksWhetherToDeleteTheSettings) {
  const bool deleteThem = GetParam();
  const wchar_t* title = L"Zelvo T7 Mouse Uninstall";
  ASSERT_EQ(0u, RunSetup(L"/S /LANGUAGE=en"));
  ChangeSettings(kDefaultFolder);
  Process uninstaller;
  ASSERT_TRUE(uninstaller.Start(JoinPath(kDefaultFolder, L"Uninstall.exe")));
  HWND wizard = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    wizard = TitledDialogWith(title, 1);
    return wizard && VisibleControl(wizard, L"&Uninstall") != nullptr;
  }, kWait));
  PressButton(wizard, 1);

  HWND question = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (question = TitledDialogWith(title, IDYES)) != nullptr; },
                        kWait));
  if (deleteThem) Screenshot(question, L"uninstaller_question_en");
  PressButton(question, deleteThem ? IDYES : IDNO);

  // Close, once the work is done and the button can be pressed.
  ASSERT_TRUE(WaitUntil([&] {
    HWND close = VisibleControl(wizard, L"&Close");
    return close && IsWindowEnabled(close);
  }, kWait));
  ASSERT_TRUE(WaitUntil([&] {
    if (IsWindow(wizard)) PressButton(wizard, 1);
    return !IsWindow(wizard);
  }, kWait));
  ASSERT_TRUE(WaitUntil([] { return !FileExists(JoinPath(kDefaultFolder, L"Uninstall.exe")); },
                        kWait));

  ExpectProgramRemoved(kDefaultFolder);
  if (deleteThem) {
    EXPECT_FALSE(DirectoryExists(kDefaultFolder));
    EXPECT_FALSE(DirectoryExists(kMakerFolder)) << "the maker's empty folder stays behind";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kSettingsKey));
  } else {
    ExpectSettingsKept(kDefaultFolder);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, InteractiveUninstall, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

}  // namespace
