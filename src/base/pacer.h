// The fixed waits of the wire protocol go through a pacer, so that tests can assert the exact
// sequence of waits without sleeping.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace t7 {

class Pacer {
 public:
  virtual ~Pacer() = default;
  virtual void Wait(uint32_t milliseconds) = 0;
};

class SleepingPacer final : public Pacer {
 public:
  void Wait(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

// Records every wait instead of sleeping.
class RecordingPacer final : public Pacer {
 public:
  void Wait(uint32_t milliseconds) override { waits.push_back(milliseconds); }
  uint64_t Total() const {
    uint64_t sum = 0;
    for (uint32_t w : waits) sum += w;
    return sum;
  }
  std::vector<uint32_t> waits;
};

}  // namespace t7
