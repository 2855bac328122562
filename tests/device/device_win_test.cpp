// The Windows pieces of the device link under Wine, where there is no T7, no driver and no
// HID collection of it.
#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "device/device_platform.h"
#include "device/driver_port_win.h"
#include "device/system_pointer_settings.h"
#include "device/usb_driver.h"
#include "tests/harness/harness.h"

namespace t7 {
namespace {

TEST(DeviceLinkOnWindows, WithoutTheMouseNothingIsPresentAndTheChannelStaysClosed) {
  SetupApiDeviceList devices;
  EXPECT_FALSE(IsMousePresent(devices));
  MxlinkDriverPort port;
  EXPECT_EQ(port.Open(), kNoDriverHandle);
  RecordingPacer pacer;
  CUSBDriver driver(port, pacer);
  EXPECT_FALSE(driver.Channel().OpenChannel());
  EXPECT_FALSE(driver.Channel().SendModeRequest());
  const uint8_t command[8] = {1, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(driver.Channel().SendCommand(command));
}

TEST(DeviceLinkOnWindows, EventThreadStartsWithoutTheHidLibraryAndReportsItMissing) {
  // The test program's folder has no Pavlix.dll.
  const DWORD self = GetCurrentProcessId();
  ASSERT_EQ(harness::FindTopLevel(L"ZelvoT9Drivers", false, self), nullptr);
  {
    MxlinkDriverPort port;
    RecordingPacer pacer;
    CUSBDriver driver(port, pacer);
    EXPECT_EQ(harness::FindTopLevel(L"ZelvoT9Drivers", false, self), nullptr);
    EXPECT_FALSE(driver.StartEventThread(nullptr));
    EXPECT_FALSE(driver.OpenHidCollection());
    // The driver object's own window: a hidden 1 x 1 pop-up at (1, 1), made by this thread.
    HWND window = harness::FindTopLevel(L"ZelvoT9Drivers", false, self);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    harness::Placement p = harness::ReadPlacement(window);
    EXPECT_FALSE(p.visible);
    EXPECT_NE(p.style & WS_POPUP, 0);
    EXPECT_EQ(p.rect.left, 1);
    EXPECT_EQ(p.rect.top, 1);
    EXPECT_EQ(p.rect.right - p.rect.left, 1);
    EXPECT_EQ(p.rect.bottom - p.rect.top, 1);
    EXPECT_EQ(GetParent(window), nullptr);
  }
  EXPECT_EQ(harness::FindTopLevel(L"ZelvoT9Drivers", false, self), nullptr);
}

TEST(Pavlix, NoVendorCollectionGivesNull) {
  HMODULE pavlix = LoadLibraryW(harness::JoinPath(harness::DistDir(), L"Pavlix.dll").c_str());
  ASSERT_NE(pavlix, nullptr);
  auto open = ResolveExport<OpenHidDeviceFn>(pavlix, "OpenHidDevice");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open(0xFF01, 1, 0, 0, 0, 0, 1, FILE_FLAG_OVERLAPPED), nullptr);
  FreeLibrary(pavlix);
}

TEST(SystemPointerSettings, SetsThresholdsAndAcceleration) {
  int speedBefore = 0;
  int mouseBefore[3] = {};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speedBefore, 0));
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSE, 0, mouseBefore, 0));
  SystemPointerSettings pointer;
  ASSERT_TRUE(pointer.SetMouseSpeed(17));
  ASSERT_TRUE(pointer.SetMouse(MouseParametersFor(true)));
  // Wine 8 accepts the speed but reads back 0 for it, so only the thresholds are read back.
  int mouse[3] = {};
  SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
  EXPECT_EQ(mouse[0], 6);
  EXPECT_EQ(mouse[1], 10);
  EXPECT_EQ(mouse[2], 1);
  pointer.SetMouseSpeed(static_cast<uint32_t>(speedBefore));
  pointer.SetMouse({mouseBefore[0], mouseBefore[1], mouseBefore[2]});
}


// A device-interface notice whose size field says `nameUnits` units of name follow, in a
// buffer that holds more: a sender's notice need not end in a NUL within its size.
TEST(DeviceChangeNotice, TheNameIsReadOnlyWithinTheSizeTheNoticeGives) {
  struct Case {
    const char* what;
    DWORD deviceType;
    size_t nameUnits;  // what dbch_size admits after the fixed part
    bool read;
    const char16_t* name;
  };
  const Case cases[] = {
      {"whole name and its NUL", DBT_DEVTYP_DEVICEINTERFACE, 26, true, u"\\\\?\\USB#VID_5A1C&PID_6B2D"},
      {"size ends inside the name", DBT_DEVTYP_DEVICEINTERFACE, 8, true, u"\\\\?\\USB#"},
      {"size ends before the name", DBT_DEVTYP_DEVICEINTERFACE, 0, true, u""},
      {"size ends before the fixed part", DBT_DEVTYP_DEVICEINTERFACE, size_t(-1), false, u""},
      {"another kind of notice", DBT_DEVTYP_VOLUME, 26, false, u""},
  };
  const size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  const std::u16string text = u"\\\\?\\USB#VID_5A1C&PID_6B2D";  // 25 units, then the NUL
  for (const Case& c : cases) {
    std::vector<wchar_t> buffer((nameOffset + 64 * sizeof(wchar_t)) / sizeof(wchar_t) + 1, L'X');
    auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
    ZeroMemory(notice, nameOffset);
    notice->dbcc_devicetype = c.deviceType;
    notice->dbcc_size = static_cast<DWORD>(c.nameUnits == size_t(-1) ? nameOffset - 1
                                           : nameOffset + c.nameUnits * sizeof(wchar_t));
    std::copy(text.begin(), text.end(), notice->dbcc_name);
    notice->dbcc_name[text.size()] = 0;
    for (WPARAM event : {WPARAM(DBT_DEVICEARRIVAL), WPARAM(DBT_DEVICEREMOVECOMPLETE)}) {
      auto read = ReadDeviceChange(event, reinterpret_cast<LPARAM>(notice));
      ASSERT_EQ(c.read, read.has_value()) << c.what;
      if (!read) continue;
      EXPECT_EQ(event == DBT_DEVICEARRIVAL, read->arrival) << c.what;
      EXPECT_EQ(std::u16string(c.name), read->deviceName) << c.what;
    }
  }
  EXPECT_FALSE(ReadDeviceChange(DBT_DEVICEQUERYREMOVE, 0).has_value());
}

}  // namespace
}  // namespace t7
