// The real driver: its control device "\\.\mxlink".
#include <windows.h>

#include "device/driver_port_win.h"
#include "device/driver_request.h"

namespace t7 {

DriverHandle MxlinkDriverPort::Open() {
  HANDLE h = CreateFileW(L"\\\\.\\mxlink", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not 0, so it is turned into the
  // zero that callers test for.
  return h == INVALID_HANDLE_VALUE ? kNoDriverHandle : reinterpret_cast<DriverHandle>(h);
}

bool MxlinkDriverPort::Control(DriverHandle handle, uint32_t code, Bytes input,
                               MutableBytes output) {
  DWORD returned = 0;
  // Noted before the call, because the call can block and CancelBlockedCall needs the id
  // meanwhile. Other codes leave it alone, so a sending thread is not taken for the reader.
  if (code == kControlReadEvent) readerThread_ = GetCurrentThreadId();
  return DeviceIoControl(reinterpret_cast<HANDLE>(handle), code,
                         const_cast<uint8_t*>(input.data()), static_cast<DWORD>(input.size()),
                         output.empty() ? nullptr : output.data(),
                         static_cast<DWORD>(output.size()), &returned, nullptr) != FALSE;
}

void MxlinkDriverPort::Close(DriverHandle handle) {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

void MxlinkDriverPort::CancelBlockedCall() {
  using CancelFn = BOOL(WINAPI*)(HANDLE);
  // Looked up once, at run time; where kernel32 lacks the function, the cancel does nothing.
  static const auto cancel = reinterpret_cast<CancelFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CancelSynchronousIo")));
  const DWORD reader = readerThread_;
  if (!cancel || reader == 0) return;
  // THREAD_TERMINATE is the access right that CancelSynchronousIo requires; the thread itself is
  // not ended here.
  if (HANDLE thread = OpenThread(THREAD_TERMINATE, FALSE, reader)) {
    cancel(thread);
    CloseHandle(thread);
  }
}

}  // namespace t7
