#include "sim/link/virtual_link.h"

#include <dbt.h>

#include <vector>

#include "base/utf.h"
#include "sim/core/host_requests.h"
#include "sim/core/mouse_json.h"

namespace t7::sim {

using nlohmann::json;

DriverHandle VirtualDriverPort::Open() {
  std::optional<json> answer = host_.Request({{"op", "open"}});
  if (!answer) return kNoDriverHandle;
  return answer->value("handle", DriverHandle{0});
}

bool VirtualDriverPort::Control(DriverHandle handle, uint32_t code, Bytes input,
                                MutableBytes output) {
  std::optional<json> answer = host_.Request(
      {{"op", "control"}, {"handle", handle}, {"code", code}, {"in", HexBytes(input)}, {"out", output.size()}});
  if (!answer || !answer->value("ok", false)) return false;
  std::optional<std::vector<uint8_t>> out = ParseHex(answer->value("out", ""));
  if (!out || out->size() != output.size()) return false;
  std::copy(out->begin(), out->end(), output.begin());
  if (code == kControlRequest && input.size() == kDriverRequestSize) {
    uint32_t kind = ReadU32(input, 0);
    if (kind == 1) registered_ = ReadU32(input, request_offset::kSemaphore);
    if (kind == 2) registered_ = 0;
  }
  return true;
}

void VirtualDriverPort::Close(DriverHandle handle) {
  host_.Request({{"op", "close"}, {"handle", handle}});
}

std::vector<std::u16string> VirtualDeviceList::FirstHardwareIds() {
  std::vector<std::u16string> ids;
  std::optional<json> answer = host_.Request({{"op", "devices"}});
  if (!answer || !answer->contains("ids")) return ids;
  for (const json& id : (*answer)["ids"]) {
    if (id.is_string()) ids.push_back(FromUtf8(id.get<std::string>()));
  }
  return ids;
}

void SendMousePlugNotice(HWND window, bool arrival) {
  static constexpr wchar_t kName[] =
      L"\\\\?\\USB#VID_5A1C&PID_6B2D#VIRTUALT7#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
  std::vector<uint8_t> buffer(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + sizeof kName);
  auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
  notice->dbcc_size = static_cast<DWORD>(buffer.size());
  notice->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  notice->dbcc_classguid = {0xA5DCBF10, 0x6530, 0x11D2,
                            {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
  std::copy(std::begin(kName), std::end(kName), notice->dbcc_name);
  // Sent, not posted: the notice lives on this thread's stack until the window has read it.
  SendMessageW(window, WM_DEVICECHANGE, arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
               reinterpret_cast<LPARAM>(notice));
}

NoticeListener::NoticeListener(const VirtualDriverPort& port)
    : port_(port), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = std::thread([this] { Run(); });
}

NoticeListener::~NoticeListener() {
  SetEvent(stop_);
  thread_.join();
  CloseHandle(stop_);
}

void NoticeListener::Run() {
  // Reconnects every half second while no host runs, until stopped.
  do {
    HANDLE pipe = ConnectToHost(500, FILE_FLAG_OVERLAPPED);
    if (pipe == INVALID_HANDLE_VALUE) continue;
    bool stopped = Listen(pipe);
    CloseHandle(pipe);
    if (stopped) return;
  } while (WaitForSingleObject(stop_, 500) == WAIT_TIMEOUT);
}

// True when stopped, false when the host went away.
bool NoticeListener::Listen(HANDLE pipe) {
  OVERLAPPED io{};
  io.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto transfer = [&](bool write, char* data, DWORD size, DWORD* done) -> int {
    ResetEvent(io.hEvent);
    BOOL ok = write ? WriteFile(pipe, data, size, nullptr, &io)
                    : ReadFile(pipe, data, size, nullptr, &io);
    if (!ok && GetLastError() != ERROR_IO_PENDING && GetLastError() != ERROR_MORE_DATA) return -1;
    HANDLE waits[2] = {io.hEvent, stop_};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
      CancelIo(pipe);
      GetOverlappedResult(pipe, &io, done, TRUE);
      return 1;
    }
    if (!GetOverlappedResult(pipe, &io, done, FALSE) && GetLastError() != ERROR_MORE_DATA)
      return -1;
    return 0;
  };
  std::string subscribe = json{{"op", "subscribe"}}.dump();
  DWORD done = 0;
  int r = transfer(true, subscribe.data(), static_cast<DWORD>(subscribe.size()), &done);
  std::vector<char> buffer(kPipeBufferSize);
  std::string message;
  bool answered = false;
  while (r == 0) {
    r = transfer(false, buffer.data(), static_cast<DWORD>(buffer.size()), &done);
    if (r != 0) break;
    message.append(buffer.data(), done);
    DWORD left = 0;
    PeekNamedPipe(pipe, nullptr, 0, nullptr, nullptr, &left);
    if (left > 0) continue;  // the rest of a long message
    json note = json::parse(message, nullptr, false);
    message.clear();
    if (!answered) {
      answered = true;  // the answer to the subscription
      continue;
    }
    Deliver(note);
  }
  CloseHandle(io.hEvent);
  return r == 1;
}

void NoticeListener::Deliver(const json& note) {
  if (!note.is_object()) return;
  const std::string kind = note.value("note", "");
  if (kind == "signal") {
    uint32_t semaphore = note.value("semaphore", uint32_t{0});
    // Only the semaphore this process registered is ours to release.
    if (semaphore != 0 && semaphore == port_.RegisteredSemaphore()) {
      ReleaseSemaphore(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(semaphore)), 1, nullptr);
    }
  } else if (HWND window = window_; window && (kind == "arrival" || kind == "removal")) {
    SendMousePlugNotice(window, kind == "arrival");
  }
}

class VirtualDevicePlatform final : public DevicePlatform {
 public:
  DriverPort& Port() override { return port_; }
  DeviceList& Devices() override { return devices_; }
  bool RegisterPlugNotification(HWND mainWindow) override {
    listener_.SetWindow(mainWindow);
    return true;
  }

 private:
  HostConnection host_;
  VirtualDriverPort port_{host_};
  VirtualDeviceList devices_{host_};
  NoticeListener listener_{port_};
};


}  // namespace t7::sim

std::unique_ptr<t7::DevicePlatform> t7::MakeDevicePlatform() {
  return std::make_unique<sim::VirtualDevicePlatform>();
}
