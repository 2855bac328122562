// HID access library. Placeholder export until the HID lookup is built: no collection found.
#include "libs/library_api.h"

T7_LIBEXPORT HANDLE T7_LIBCALL OpenHidDevice(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                             uint32_t, uint32_t, uint32_t) {
  return nullptr;
}

static_assert(std::is_same_v<decltype(&OpenHidDevice), OpenHidDeviceFn>);
