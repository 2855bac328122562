#include <windows.h>
#include <setupapi.h>

#include "device/driver_port_win.h"
#include "win/system_library_win.h"

namespace t7 {

std::vector<std::u16string> SetupApiDeviceList::FirstHardwareIds() {
  std::vector<std::u16string> ids;
  // Loaded for the one enumeration: between the checks (start-up, a restore, a plug notice)
  // the program does not map SetupAPI.
  const win::SystemLibrary setupApi(L"setupapi.dll");
  auto classDevices = setupApi.Find<decltype(&SetupDiGetClassDevsW)>("SetupDiGetClassDevsW");
  auto enumerate = setupApi.Find<decltype(&SetupDiEnumDeviceInfo)>("SetupDiEnumDeviceInfo");
  auto property = setupApi.Find<decltype(&SetupDiGetDeviceRegistryPropertyW)>(
      "SetupDiGetDeviceRegistryPropertyW");
  auto destroy = setupApi.Find<decltype(&SetupDiDestroyDeviceInfoList)>(
      "SetupDiDestroyDeviceInfoList");
  if (!classDevices || !enumerate || !property || !destroy) return ids;
  HDEVINFO list = classDevices(nullptr, L"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  if (list == INVALID_HANDLE_VALUE) return ids;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; enumerate(list, index, &device); ++index) {
    // The property is a multi-string; only its first string is looked at.
    wchar_t buffer[130] = {};
    if (!property(list, &device, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(buffer),
                  sizeof buffer - sizeof(wchar_t), nullptr)) {
      continue;
    }
    std::u16string id;
    for (const wchar_t* c = buffer; *c; ++c) id.push_back(static_cast<char16_t>(*c));
    ids.push_back(std::move(id));
  }
  destroy(list);
  return ids;
}

}  // namespace t7
