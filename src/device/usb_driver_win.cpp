/*
 * Ties the driver channel, its event thread, a hidden window and the HID library to one object's
 * lifetime. Events read by the thread reach the main window as posted messages. StartEventThread
 * has to come before OpenHidCollection, which needs the export resolved there.
 */
#include "device/usb_driver.h"

#include <string>

namespace t7 {

namespace {

constexpr wchar_t kDriverWindowClass[] = L"T7DriverWindow";

std::wstring ProgramFolderPath(const wchar_t* file) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  size_t slash = folder.find_last_of(L"\\/");
  // Keeps the trailing separator, so C:\\A\\b.exe gives C:\\A\\; a path without one leaves the
  // bare file name.
  folder.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return folder + file;
}

HWND CreateDriverWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kDriverWindowClass;
  RegisterClassW(&wc);  // fails harmlessly when already registered
  return CreateWindowExW(0, kDriverWindowClass, L"ZelvoT9Drivers", WS_POPUP, 1, 1, 1, 1,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

// semaphore_ is declared before channel_, so it is constructed first and destroyed last.
CUSBDriver::CUSBDriver(DriverPort& port, Pacer& pacer) : channel_(port, semaphore_, pacer) {
  channel_.SetTrace([](std::string_view line) {
    std::string text(line);
    text += '\n';
    OutputDebugStringA(text.c_str());
  });
}

CUSBDriver::~CUSBDriver() {
  if (!channel_.StopEventThread()) {
    // The driver holds the event thread in a read that does not return: the thread cannot be
    // ended, and waiting for it would keep the program (and its single-instance mutex) alive.
    ExitProcess(0);
  }
  channel_.CloseChannel();
  if (hid_) CloseHandle(hid_);
  if (pavlix_) FreeLibrary(pavlix_);
  if (window_) DestroyWindow(window_);
}

bool CUSBDriver::StartEventThread(HWND mainWindow) {
  channel_.StartEventThread([mainWindow](uint32_t code) {
    if (mainWindow) PostMessageW(mainWindow, WM_DEVICE_EVENT, code, 0);
  });
  // The null checks here and below keep a repeated call from making a second window or loading the
  // library again.
  if (!window_) window_ = CreateDriverWindow();
  if (!pavlix_) pavlix_ = LoadLibraryW(ProgramFolderPath(L"Pavlix.dll").c_str());
  openHidDevice_ = ResolveExport<OpenHidDeviceFn>(pavlix_, "OpenHidDevice");
  return pavlix_ != nullptr && openHidDevice_ != nullptr;
}

bool CUSBDriver::OpenHidCollection() {
  if (hid_) {
    CloseHandle(hid_);
    hid_ = nullptr;
  }
  if (!openHidDevice_) return false;
  HANDLE h = openHidDevice_(0xFF01, 1, 0, 0, 0, 0, 1, FILE_FLAG_OVERLAPPED);
  // A failed open may come back as INVALID_HANDLE_VALUE; storing null instead lets the rest of the
  // class test for null alone.
  hid_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
  return hid_ != nullptr;
}

}  // namespace t7
