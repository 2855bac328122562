/*
 * Connects the virtual mouse to the driver and to Windows. A background thread opens the host
 * device, applies the wanted visibility and then loops: each exchange call delivers the previous
 * answer and brings back the next request for the relay. When an exchange fails, the thread closes
 * the device and tries again. Apart from that loop, callers can release a registered semaphore in
 * its owner's process, or write and delete the registry node and notify the configurator's
 * windows.
 */
#include "sim/host/driver_server_win.h"

#include <dbt.h>

#include <string>
#include <thread>
#include <vector>

namespace t7::sim {

namespace {

constexpr wchar_t kHostDevice[] = L"\\\\.\\mxlinkhost";
constexpr wchar_t kNodeParent[] = L"System\\CurrentControlSet\\Enum\\USB\\VID_5A1C&PID_6B2D";
constexpr wchar_t kNodeKey[] = L"System\\CurrentControlSet\\Enum\\USB\\VID_5A1C&PID_6B2D\\VIRTUALT7";
// The hardware ids of the node, a multi-string ending in two NULs.
constexpr wchar_t kHardwareIds[] = L"USB\\VID_5A1C&PID_6B2D&REV_0100\0USB\\VID_5A1C&PID_6B2D\0";
// Spells the same device and instance as kNodeKey, with # between the parts, so the two must
// change together.
constexpr wchar_t kInterfaceName[] =
    L"\\\\?\\USB#VID_5A1C&PID_6B2D#VIRTUALT7#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr wchar_t kMainWindowTitle[] = L"Zelvo T7 Mouse Driver Program";

void WriteDeviceNode() {
  HKEY key = nullptr;
  // Creates missing parent keys too, and opens the key if it already exists, so plugging in twice
  // only rewrites the values.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kNodeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  // sizeof counts bytes and includes the literal's own closing NUL, which supplies the second of
  // the two that end the list.
  RegSetValueExW(key, L"HardwareID", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kHardwareIds),
                 sizeof kHardwareIds);
  // SetupAPI lists a node only with a device class; the T7 sits in the USB class.
  static constexpr wchar_t kClass[] = L"{36fc9e60-c465-11cf-8056-444553540000}";
  RegSetValueExW(key, L"ClassGUID", 0, REG_SZ, reinterpret_cast<const BYTE*>(kClass), sizeof kClass);
  static constexpr wchar_t kDescription[] = L"Zelvo T7 (virtual)";
  RegSetValueExW(key, L"DeviceDesc", 0, REG_SZ, reinterpret_cast<const BYTE*>(kDescription),
                 sizeof kDescription);
  RegCloseKey(key);
}

void DeleteDeviceNode() {
  // The child goes first because RegDeleteKeyW refuses a key that has subkeys. For the same reason
  // the parent stays if it holds another instance.
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kNodeKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kNodeParent);
}

BOOL CALLBACK CollectMainWindow(HWND window, LPARAM windows) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (wcscmp(title, kMainWindowTitle) == 0) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  }
  // TRUE keeps the enumeration going, so all windows with this title are collected.
  return TRUE;
}

}  // namespace

std::vector<HWND> ConfiguratorWindows() {
  std::vector<HWND> windows;
  // EnumWindows returns only after the last callback, so passing the address of a local vector
  // works.
  EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void SendPlugNotice(const std::vector<HWND>& windows, bool arrival) {
  // The structure ends in a one-character name array, so room for the full name is added behind
  // it. The vector also zeroes the fields not set below.
  std::vector<uint8_t> buffer(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + sizeof kInterfaceName);
  auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
  notice->dbcc_size = static_cast<DWORD>(buffer.size());
  notice->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  notice->dbcc_classguid = {0xA5DCBF10, 0x6530, 0x11D2,
                            {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
  std::copy(std::begin(kInterfaceName), std::end(kInterfaceName), notice->dbcc_name);
  for (HWND window : windows) {
    DWORD_PTR ignored = 0;
    // The call waits for the window, which keeps the buffer alive while the notice is read. The
    // limit of 5000 ms applies to each window, and SMTO_ABORTIFHUNG gives up early on a hung one.
    SendMessageTimeoutW(window, WM_DEVICECHANGE,
                        arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                        reinterpret_cast<LPARAM>(notice), SMTO_ABORTIFHUNG, 5000, &ignored);
  }
}

bool ReleaseSemaphoreOf(uint32_t process, uint32_t semaphore) {
  if (process == 0 || semaphore == 0) return false;
  HANDLE owner = OpenProcess(PROCESS_DUP_HANDLE, FALSE, process);
  if (!owner) return false;
  HANDLE mine = nullptr;
  bool released = false;
  // A handle value has meaning only inside its own process, so it is duplicated into this one
  // first, with just the right that ReleaseSemaphore needs.
  if (DuplicateHandle(owner, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(semaphore)),
                      GetCurrentProcess(), &mine, SEMAPHORE_MODIFY_STATE, FALSE, 0)) {
    released = ReleaseSemaphore(mine, 1, nullptr) != FALSE;
    CloseHandle(mine);
  }
  CloseHandle(owner);
  return released;
}

DriverServer::DriverServer(VirtualMouse& mouse, std::function<void()> answered)
    : relay_(mouse), answered_(std::move(answered)) {}

void DriverServer::Start() {
  // The detached thread uses this object and Run never returns, so the server must live as long as
  // the process.
  std::thread([this] { Run(); }).detach();
}

void DriverServer::Run() {
  // Room for the largest request. The driver rejects an exchange whose output buffer is smaller
  // than header plus maximum data.
  std::vector<uint8_t> request(kRelayRequestHeader + kRelayMaxData);
  for (;;) {
    HANDLE device = CreateFileW(kHostDevice, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
      Sleep(200);  // the driver is not running yet
      continue;
    }
    // A freshly loaded driver shows its name, so a hidden state has to be applied again before
    // waiting callers are told of the connection.
    ApplyShown();
    SetEvent(connected_);  // calls made from now on wait in the driver for the exchange below
    // Starts empty for each connection, so an answer meant for an earlier one is not sent.
    std::vector<uint8_t> answer;
    for (;;) {
      DWORD got = 0;
      if (!DeviceIoControl(device, kHostExchangeCode, answer.empty() ? nullptr : answer.data(),
                           static_cast<DWORD>(answer.size()), request.data(),
                           static_cast<DWORD>(request.size()), &got, nullptr)) {
        break;  // the driver stopped
      }
      answer = relay_.Answer(Bytes(request.data(), got));
      // Runs before the answer leaves with the next exchange, so a slow callback keeps the calling
      // program waiting.
      if (answered_) answered_();
    }
    CloseHandle(device);
    Sleep(200);
  }
}

bool DriverServer::Signal(uint32_t semaphore) {
  return ReleaseSemaphoreOf(relay_.SemaphoreOwner(semaphore), semaphore);
}

void DriverServer::ShowDevice(bool shown) {
  // Stored first, so that if the device cannot be opened now, Run applies the new value once it
  // connects.
  shown_ = shown;
  ApplyShown();
}

// A handle of its own: the exchange thread's handle is busy with its pending call.
void DriverServer::ApplyShown() {
  HANDLE device = CreateFileW(kHostDevice, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return;  // applied when the driver starts
  uint8_t value[4] = {};
  WriteU32(value, 0, shown_ ? 1 : 0);
  DWORD got = 0;
  DeviceIoControl(device, kHostShowCode, value, sizeof value, nullptr, 0, &got, nullptr);
  CloseHandle(device);
}

// The registry changes before the notice goes out, so a window that looks for the node on
// receiving it finds the new state.
void DriverServer::Plugged(bool plugged, bool notify) {
  if (plugged) {
    WriteDeviceNode();
  } else {
    DeleteDeviceNode();
  }
  // The configurator's main window is the one that registers for the notices.
  if (notify) SendPlugNotice(ConfiguratorWindows(), plugged);
}

}  // namespace t7::sim
