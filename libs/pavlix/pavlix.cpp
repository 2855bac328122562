// HID access library: opens a top-level HID collection of the T7 by its usage page and usage.
//
// OpenHidDevice(usagePage, usage, vendorId, productId, desiredAccess, reserved, shareMode,
// flagsAndAttributes): vendorId and productId 0 stand for the T7's own (0x5A1C, 0x6B2D);
// desiredAccess 0 for read and write. The configurator passes 0xFF01, 1, 0, 0, 0, 0, 1
// (FILE_SHARE_READ), FILE_FLAG_OVERLAPPED. The result is null when no such collection is
// present or it cannot be opened.
#include <windows.h>
#include <setupapi.h>

// The HID headers need this order, and they do not declare C linkage themselves.
extern "C" {
#include <hidusage.h>
#include <hidpi.h>
#include <hidsdi.h>
}

#include <vector>

#include "libs/library_api.h"
#include "win/system_library_win.h"

namespace {

constexpr USHORT kMouseVendorId = 0x5A1C;
constexpr USHORT kMouseProductId = 0x6B2D;

struct Wanted {
  USHORT usagePage, usage, vendorId, productId;
};

// Looks at a collection through a handle opened without access rights.
bool Matches(const wchar_t* path, const Wanted& wanted) {
  HANDLE probe = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  bool match = false;
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  PHIDP_PREPARSED_DATA preparsed = nullptr;
  if (HidD_GetAttributes(probe, &attributes) && attributes.VendorID == wanted.vendorId &&
      attributes.ProductID == wanted.productId && HidD_GetPreparsedData(probe, &preparsed)) {
    HIDP_CAPS caps{};
    match = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS &&
            caps.UsagePage == wanted.usagePage && caps.Usage == wanted.usage;
    HidD_FreePreparsedData(preparsed);
  }
  CloseHandle(probe);
  return match;
}

// SetupAPI, loaded from the system folder for one search and released after it: a program
// that keeps this library loaded does not map SetupAPI (and the RPC runtime it brings) between
// searches.
struct SetupApi {
  t7::win::SystemLibrary library{L"setupapi.dll"};
  decltype(&SetupDiGetClassDevsW) classDevices =
      library.Find<decltype(&SetupDiGetClassDevsW)>("SetupDiGetClassDevsW");
  decltype(&SetupDiEnumDeviceInfo) enumDevice =
      library.Find<decltype(&SetupDiEnumDeviceInfo)>("SetupDiEnumDeviceInfo");
  decltype(&SetupDiGetDeviceRegistryPropertyW) property =
      library.Find<decltype(&SetupDiGetDeviceRegistryPropertyW)>(
          "SetupDiGetDeviceRegistryPropertyW");
  decltype(&SetupDiEnumDeviceInterfaces) enumInterface =
      library.Find<decltype(&SetupDiEnumDeviceInterfaces)>("SetupDiEnumDeviceInterfaces");
  decltype(&SetupDiGetDeviceInterfaceDetailW) interfaceDetail =
      library.Find<decltype(&SetupDiGetDeviceInterfaceDetailW)>(
          "SetupDiGetDeviceInterfaceDetailW");
  decltype(&SetupDiDestroyDeviceInfoList) destroy =
      library.Find<decltype(&SetupDiDestroyDeviceInfoList)>("SetupDiDestroyDeviceInfoList");

  bool Complete() const {
    return classDevices && enumDevice && property && enumInterface && interfaceDetail && destroy;
  }
};

// Whether a present USB device carries the vendor and product ids. The HID interface scan is
// slow (tens of milliseconds under Wine), so it runs only when the device is on the bus.
bool OnUsbBus(const SetupApi& api, const Wanted& wanted) {
  wchar_t ids[32];
  wsprintfW(ids, L"VID_%04X&PID_%04X", wanted.vendorId, wanted.productId);
  HDEVINFO list = api.classDevices(nullptr, L"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  if (list == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; !found && api.enumDevice(list, index, &device); ++index) {
    wchar_t hardwareId[130] = {};
    if (api.property(list, &device, SPDRP_HARDWAREID, nullptr,
                     reinterpret_cast<BYTE*>(hardwareId), sizeof hardwareId - sizeof(wchar_t),
                     nullptr)) {
      CharUpperW(hardwareId);
      found = wcsstr(hardwareId, ids) != nullptr;
    }
  }
  api.destroy(list);
  return found;
}

}  // namespace

T7_LIBEXPORT HANDLE T7_LIBCALL OpenHidDevice(uint32_t usagePage, uint32_t usage,
                                             uint32_t vendorId, uint32_t productId,
                                             uint32_t desiredAccess, uint32_t /*reserved*/,
                                             uint32_t shareMode, uint32_t flagsAndAttributes) {
  const Wanted wanted{static_cast<USHORT>(usagePage), static_cast<USHORT>(usage),
                      vendorId ? static_cast<USHORT>(vendorId) : kMouseVendorId,
                      productId ? static_cast<USHORT>(productId) : kMouseProductId};
  const DWORD access = desiredAccess ? desiredAccess : GENERIC_READ | GENERIC_WRITE;
  const SetupApi api;
  if (!api.Complete() || !OnUsbBus(api, wanted)) return nullptr;

  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  HDEVINFO list =
      api.classDevices(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (list == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE opened = nullptr;
  SP_DEVICE_INTERFACE_DATA item{};
  item.cbSize = sizeof item;
  for (DWORD index = 0; !opened && api.enumInterface(list, nullptr, &hidClass, index, &item);
       ++index) {
    DWORD size = 0;
    api.interfaceDetail(list, &item, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<uint8_t> buffer(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!api.interfaceDetail(list, &item, detail, size, nullptr, nullptr)) continue;
    if (!Matches(detail->DevicePath, wanted)) continue;
    HANDLE h = CreateFileW(detail->DevicePath, access, shareMode, nullptr, OPEN_EXISTING,
                           flagsAndAttributes, nullptr);
    if (h != INVALID_HANDLE_VALUE) opened = h;
  }
  api.destroy(list);
  return opened;
}

static_assert(std::is_same_v<decltype(&OpenHidDevice), OpenHidDeviceFn>);
