// The counting semaphore the driver signals once per button event (initial count 0, at most
// 8000), and a portable implementation of it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace t7 {

constexpr uint32_t kEventSemaphoreMaximum = 8000;

class EventSemaphore {
 public:
  virtual ~EventSemaphore() = default;
  // False when the semaphore could not be made; then nothing may wait on it.
  virtual bool Usable() const { return true; }
  // The 32-bit value the register request carries so that the driver can signal it.
  virtual uint32_t WireValue() const = 0;
  // Adds one to the count; false when the count is already at its maximum.
  virtual bool Release() = 0;
  // Waits without time-out until the count is above zero, then takes one.
  virtual void Acquire() = 0;
  // Acquire that reports a failed wait (false), after which waiting again is pointless.
  virtual bool Wait() {
    Acquire();
    return true;
  }
};

class CountingSemaphore final : public EventSemaphore {
 public:
  explicit CountingSemaphore(uint32_t wireValue = 1, uint32_t maximum = kEventSemaphoreMaximum)
      : wireValue_(wireValue), maximum_(maximum) {}
  uint32_t WireValue() const override { return wireValue_; }
  bool Release() override {
    {
      std::lock_guard lock(mutex_);
      if (count_ >= maximum_) return false;
      ++count_;
    }
    wake_.notify_one();
    return true;
  }
  void Acquire() override {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }

 private:
  const uint32_t wireValue_;
  const uint32_t maximum_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint32_t count_ = 0;
};

}  // namespace t7
