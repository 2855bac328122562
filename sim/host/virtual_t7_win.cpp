// VirtualT7.exe: holds one virtual T7 for as long as it runs, serves it over the pipe (releasing
// a registered semaphore in its program's process and sending the plug notices), and
// shows its state in a small window with buttons to press a control, plug and unplug the mouse
// and take the driver away. With --driver it also answers the programs that call the mxlink
// driver, and keeps the mouse's device node as it plugs and unplugs.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/utf.h"
#include "sim/core/host_requests.h"
#include "sim/core/mouse_json.h"
#include "sim/core/word_text.h"
#include "sim/host/driver_server_win.h"
#include "sim/pipe/pipe_protocol.h"

namespace t7::sim {
namespace {

using nlohmann::json;

constexpr UINT WM_STATE_CHANGED = WM_APP + 1;
constexpr int kPressButton = 100;  // 100..106
constexpr int kPlugButton = 110;
constexpr int kDriverButton = 111;
constexpr int kResetButton = 112;
constexpr int kWidth = 560, kHeight = 450;

class Host {
 public:
  Host() : requests_(mouse_, [this](const json& note) { Notify(note); }) {}

  // Takes the pipe; false when another host already serves it.
  bool Claim() {
    first_ = CreateInstance(true);
    return first_ != INVALID_HANDLE_VALUE;
  }
  // Starts answering on the pipe.
  void Listen() {
    std::thread([this, pipe = first_] { AcceptLoop(pipe); }).detach();
  }

  // Serves the mxlink driver as well; the device node follows the mouse from now on.
  void ServeDriver() {
    driver_ = std::make_unique<DriverServer>(mouse_, [this] { Changed(); });
    MouseState s = mouse_.State();
    nodePlugged_ = s.plugged;
    driver_->Plugged(nodePlugged_, false);
    deviceShown_ = s.plugged && s.driver;
    driver_->ShowDevice(deviceShown_);
    driver_->Start();
  }
  // Whether the driver took the host's first call within `timeoutMs`.
  bool WaitForDriver(DWORD timeoutMs) { return driver_ && driver_->WaitConnected(timeoutMs); }
  bool ServesDriver() const { return driver_ != nullptr; }

  json Handle(const json& request) {
    if (request.is_object() && request.value("op", "") == "watch") {
      const auto window = reinterpret_cast<HWND>(request.value("window", uintptr_t{0}));
      std::lock_guard lock(watchedMutex_);
      if (window && std::find(watched_.begin(), watched_.end(), window) == watched_.end()) {
        watched_.push_back(window);
      }
      return json::object();
    }
    json answer = requests_.Handle(request);
    if (driver_) {
      MouseState s = mouse_.State();
      // A reset plugs the mouse in without a notice, as a new mouse found at start would be.
      if (s.plugged != nodePlugged_.exchange(s.plugged)) driver_->Plugged(s.plugged, false);
      SyncDevice(s);
    }
    Changed();
    return answer;
  }

  MouseState State() const { return mouse_.State(); }
  void SetWindow(HWND window) { window_ = window; }

 private:
  static HANDLE CreateInstance(bool first) {
    return CreateNamedPipeW(kHostPipeName,
                            PIPE_ACCESS_DUPLEX | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                            PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                            PIPE_UNLIMITED_INSTANCES, kPipeBufferSize, kPipeBufferSize, 0, nullptr);
  }

  void AcceptLoop(HANDLE pipe) {
    for (;;) {
      bool connected = ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
      if (connected) {
        std::thread([this, pipe] { Serve(pipe); }).detach();
      } else {
        CloseHandle(pipe);
      }
      while ((pipe = CreateInstance(false)) == INVALID_HANDLE_VALUE) Sleep(50);
    }
  }

  void Serve(HANDLE pipe) {
    ULONG client = 0;
    GetNamedPipeClientProcessId(pipe, &client);
    while (std::optional<std::string> message = ReadPipeMessage(pipe)) {
      json request = json::parse(*message, nullptr, false);
      // Only a driver call registers a semaphore: a handle of the calling process, where a
      // signal releases it. The other requests need no copy of the mouse's state for it.
      const bool driverCall = request.is_object() && request.value("op", "") == "control";
      const uint32_t registeredBefore = driverCall ? mouse_.State().semaphore : 0;
      json answer = Handle(request);
      if (const uint32_t now = driverCall ? mouse_.State().semaphore : 0;
          now != 0 && now != registeredBefore) {
        semaphoreOwner_ = client;
      }
      if (!WritePipeMessage(pipe, answer.dump())) break;
      if (HostRequests::IsSubscribe(request)) {
        // From now on only notices go out on this connection; Notify owns it.
        std::lock_guard lock(subscribersMutex_);
        subscribers_.push_back(pipe);
        return;
      }
    }
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
  }

  // The driver's name is there while the mouse and its driver are.
  void SyncDevice(const MouseState& s) {
    std::lock_guard lock(deviceMutex_);
    if ((s.plugged && s.driver) != deviceShown_) {
      deviceShown_ = s.plugged && s.driver;
      driver_->ShowDevice(deviceShown_);
    }
  }

  void Changed() {
    if (window_) PostMessageW(window_, WM_STATE_CHANGED, 0, 0);
  }

  // What the system does for the configurator when the mouse signals or is plugged in or
  // out: the driver's part with --driver, else the host's own, from outside the configurator.
  void Notify(const json& note) {
    const std::string kind = note.value("note", "");
    if (driver_) {
      if (kind == "signal") {
        driver_->Signal(note.value("semaphore", uint32_t{0}));
      } else if (kind == "arrival" || kind == "removal") {
        SyncDevice(mouse_.State());  // the device is there before the notice says so
        nodePlugged_ = kind == "arrival";
        driver_->Plugged(nodePlugged_, true);
      }
    } else if (kind == "signal") {
      ReleaseSemaphoreOf(semaphoreOwner_, note.value("semaphore", uint32_t{0}));
    } else if (kind == "arrival" || kind == "removal") {
      std::lock_guard lock(watchedMutex_);
      std::erase_if(watched_, [](HWND window) { return !IsWindow(window); });
      // The configurator's window too, should it have registered with an earlier host.
      std::vector<HWND> windows = watched_;
      for (HWND window : ConfiguratorWindows()) {
        if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
      }
      notices_.push_back({windows, kind == "arrival"});
      if (!noticeThread_.joinable()) noticeThread_ = std::thread([this] { SendNotices(); });
      noticeReady_.notify_one();
    }
    const std::string text = note.dump();
    std::lock_guard lock(subscribersMutex_);
    for (auto it = subscribers_.begin(); it != subscribers_.end();) {
      if (WritePipeMessage(*it, text)) {
        ++it;
      } else {
        DisconnectNamedPipe(*it);
        CloseHandle(*it);
        it = subscribers_.erase(it);
      }
    }
  }

  // Sends the plug notices in order on a thread of their own: the request that plugged or
  // unplugged is answered at once, and a window whose thread waits for that answer still
  // gets its notice.
  void SendNotices() {
    std::unique_lock lock(watchedMutex_);
    for (;;) {
      noticeReady_.wait(lock, [this] { return !notices_.empty(); });
      const PlugNotice notice = notices_.front();
      notices_.pop_front();
      lock.unlock();
      SendPlugNotice(notice.windows, notice.arrival);
      lock.lock();
    }
  }

  struct PlugNotice {
    std::vector<HWND> windows;
    bool arrival;
  };

  VirtualMouse mouse_;
  HostRequests requests_;
  HANDLE first_ = INVALID_HANDLE_VALUE;
  std::mutex subscribersMutex_;
  std::vector<HANDLE> subscribers_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<uint32_t> semaphoreOwner_{0};  // the process that registered the semaphore
  std::mutex watchedMutex_;
  std::vector<HWND> watched_;  // the windows registered for the plug notices
  std::deque<PlugNotice> notices_;
  std::condition_variable noticeReady_;
  std::thread noticeThread_;  // runs for the life of the host
  std::unique_ptr<DriverServer> driver_;
  std::atomic<bool> nodePlugged_{false};
  std::mutex deviceMutex_;
  bool deviceShown_ = false;
};

std::wstring Wide(const std::string& text) {
  std::u16string u = FromUtf8(text);
  return std::wstring(u.begin(), u.end());
}

struct Window {
  Host* host = nullptr;
  HWND plug = nullptr, driver = nullptr;
  std::string lastPress = "-";
};

void Paint(HWND hwnd, Window& w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  MouseState s = w.host->State();
  SetBkMode(dc, TRANSPARENT);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ old = SelectObject(dc, font);
  int y = 10;
  auto line = [&](const std::string& text) {
    std::wstring t = Wide(text);
    TextOutW(dc, 10, y, t.c_str(), static_cast<int>(t.size()));
    y += 18;
  };
  line(Cat("Plugged: ", s.plugged ? "yes" : "no", "    Driver: ", s.driver ? "yes" : "no",
           "    Registered: ", s.registered ? "yes" : "no", "    Mode: ",
           s.mode ? Hex32(*s.mode) : std::string("-")));
  line(w.host->ServesDriver() ? "Serving: the pipe and the mxlink driver" : "Serving: the pipe");
  line(Cat("Colour: ", std::to_string(s.colour[0]), ", ", std::to_string(s.colour[1]), ", ",
           std::to_string(s.colour[2])));
  RECT swatch{200, y - 18, 260, y - 2};
  HBRUSH brush = CreateSolidBrush(RGB(s.colour[0], s.colour[1], s.colour[2]));
  FillRect(dc, &swatch, brush);
  FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteObject(brush);
  line(Cat("Effect: ", DescribeEffect(s.effect)));
  line(Cat("DPI levels: ", DescribeDpi(s.dpi)));
  line(Cat("Report rate: ", DescribeRate(s.rate)));
  std::string macros = "Macro slots written:";
  for (size_t i = 0; i < s.macros.size(); ++i) {
    if (s.macros[i]) macros.append(Cat(" ", std::to_string(i)));
  }
  line(macros);
  y += 6;
  for (int c = 0; c < kControlCount; ++c) {
    std::array<uint8_t, 4> word{};
    for (int b = 0; b < 4; ++b) word[b] = s.buttonMap[4 * kControlMapEntries[c] + b];
    line(Cat(kControlNames[c], ": ", DescribeWord(word)));
  }
  y += 6;
  line(Cat("Last press: ", w.lastPress));
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

void Refresh(HWND hwnd, Window& w) {
  MouseState s = w.host->State();
  SetWindowTextW(w.plug, s.plugged ? L"Unplug" : L"Plug in");
  SetWindowTextW(w.driver, s.driver ? L"Take driver away" : L"Give driver back");
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_CREATE: {
      w = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
      HINSTANCE instance = reinterpret_cast<CREATESTRUCTW*>(lp)->hInstance;
      auto button = [&](const std::wstring& text, int id, int x, int y, int width) {
        HWND b = CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                 x, y, width, 24, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        return b;
      };
      for (int c = 0; c < kControlCount; ++c) {
        button(Wide(Cat("Press ", kControlNames[c])), kPressButton + c, 400, 10 + 28 * c, 140);
      }
      w->plug = button(L"Unplug", kPlugButton, 400, 220, 140);
      w->driver = button(L"Take driver away", kDriverButton, 400, 248, 140);
      button(L"Reset", kResetButton, 400, 276, 140);
      return 0;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id >= kPressButton && id < kPressButton + kControlCount) {
        json press = w->host->Handle({{"op", "press"}, {"control", id - kPressButton}});
        w->lastPress = press.dump();
      } else if (id == kPlugButton) {
        w->host->Handle({{"op", w->host->State().plugged ? "unplug" : "plug"}});
      } else if (id == kDriverButton) {
        w->host->Handle({{"op", "driver"}, {"on", !w->host->State().driver}});
      } else if (id == kResetButton) {
        w->host->Handle({{"op", "reset"}});
      }
      Refresh(hwnd, *w);
      return 0;
    }
    case WM_STATE_CHANGED:
      Refresh(hwnd, *w);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *w);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace
}  // namespace t7::sim

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  using namespace t7::sim;
  Host host;  // never destroyed while the pipe threads run: the process ends by ExitProcess
  if (!host.Claim()) return 1;  // another host already holds the mouse
  if (commandLine && wcsstr(commandLine, L"--driver")) {
    // Clients find the pipe answering only once the driver is served too.
    host.ServeDriver();
    host.WaitForDriver(15000);
  }
  host.Listen();
  Window state;
  state.host = &host;
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"VirtualT7Host";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"VirtualT7",
                              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, nullptr, nullptr,
                              instance, &state);
  host.SetWindow(hwnd);
  ShowWindow(hwnd, show);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  ExitProcess(0);  // the pipe threads are still blocked in their calls
}
