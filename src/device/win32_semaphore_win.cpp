/*
 * Wraps an unnamed kernel semaphore; if creation fails, handle_ stays null and Release and Wait
 * return false.
 */
#include "device/win32_semaphore.h"

#include <windows.h>

namespace t7 {

Win32Semaphore::Win32Semaphore()
    : handle_(CreateSemaphoreW(nullptr, 0, kEventSemaphoreMaximum, nullptr)) {}

Win32Semaphore::~Win32Semaphore() {
  if (handle_) CloseHandle(handle_);
}

uint32_t Win32Semaphore::WireValue() const {
  // Windows handles carry 32 significant bits even in 64-bit processes, so the cast loses nothing.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle_));
}

bool Win32Semaphore::Release() { return handle_ && ReleaseSemaphore(handle_, 1, nullptr); }

void Win32Semaphore::Acquire() { Wait(); }

bool Win32Semaphore::Wait() {
  return handle_ && WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace t7
