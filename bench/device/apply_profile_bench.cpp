// A profile upload to the virtual mouse with real waits: the default profile, and a profile
// whose seven controls all play macros. "wall/waits" is the wall time divided by the sum of
// the fixed waits of the wire protocol; the aim is to stay under 1.05.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/device/device_fixture.h"

namespace t7 {
namespace {

class SummingPacer final : public Pacer {
 public:
  void Wait(uint32_t ms) override {
    total += ms;
    sleeper_.Wait(ms);
  }
  uint64_t total = 0;

 private:
  SleepingPacer sleeper_;
};

std::array<test::SlotFunction, 7> SevenMacros() {
  std::array<test::SlotFunction, 7> slots;
  for (auto& slot : slots) {
    std::vector<uint8_t> records;
    for (int i = 0; i < 100; ++i) records.insert(records.end(), {0x0B, 0x04, 0x81, 0x04});
    slot = {std::nullopt, test::MakeImage(1, records), 201};
  }
  return slots;
}

void Upload(benchmark::State& state, const std::array<test::SlotFunction, 7>& slots) {
  sim::VirtualMouse mouse;
  sim::SimDriverPort port(mouse);
  sim::SimDeviceList devices(mouse);
  CountingSemaphore semaphore;
  SummingPacer pacer;
  DriverChannel channel(port, semaphore, pacer);
  test::RecordingPointer pointer;
  channel.OpenChannel();
  double wallMs = 0;
  for (auto _ : state) {
    test::ScriptedUploadSteps steps(channel, pacer, slots);
    auto start = std::chrono::steady_clock::now();
    ApplyResult result = ApplyProfile({devices, channel, pacer, pointer}, {}, steps, nullptr);
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    if (!result) state.SkipWithError("the upload failed");
    mouse.ClearLog();
  }
  state.counters["fixed_waits_ms"] = static_cast<double>(pacer.total) / state.iterations();
  state.counters["wall/waits"] = wallMs / static_cast<double>(pacer.total);
}

void DefaultProfile(benchmark::State& state) { Upload(state, test::DefaultSlots()); }
void SevenMacroProfile(benchmark::State& state) { Upload(state, SevenMacros()); }

BENCHMARK(DefaultProfile)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SevenMacroProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace t7
