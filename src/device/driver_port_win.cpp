// The real driver: its control device "\\.\mxlink".
#include <windows.h>

#include "device/driver_port_win.h"

namespace t7 {

DriverHandle MxlinkDriverPort::Open() {
  HANDLE h = CreateFileW(L"\\\\.\\mxlink", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoDriverHandle : reinterpret_cast<DriverHandle>(h);
}

bool MxlinkDriverPort::Control(DriverHandle handle, uint32_t code, Bytes input,
                               MutableBytes output) {
  DWORD returned = 0;
  return DeviceIoControl(reinterpret_cast<HANDLE>(handle), code,
                         const_cast<uint8_t*>(input.data()), static_cast<DWORD>(input.size()),
                         output.empty() ? nullptr : output.data(),
                         static_cast<DWORD>(output.size()), &returned, nullptr) != FALSE;
}

void MxlinkDriverPort::Close(DriverHandle handle) {
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace t7
