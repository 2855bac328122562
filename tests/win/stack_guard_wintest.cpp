// The stack protector of the Windows build: its canary is set from the system's random
// generator when the module loads, and a frame whose canary was run over ends the process with
// the overrun status and the protector's message.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" uintptr_t __stack_chk_guard;

namespace {

// Writes `count` bytes into an 8-byte array on its own frame; past 8 they run over the canary.
__attribute__((noinline)) void FillFrame(size_t count) {
  char buffer[8];
  volatile char* at = buffer;
  for (size_t i = 0; i < count; ++i) at[i] = 'A';
}

TEST(StackGuard, TheCanaryIsSetWhenTheModuleLoads) { EXPECT_NE(0u, __stack_chk_guard); }

TEST(StackGuard, ARunOverCanaryEndsTheProcessWithTheOverrunStatus) {
  FillFrame(8);  // within the array: returns
  EXPECT_EXIT(FillFrame(64), ::testing::ExitedWithCode(static_cast<int>(0xC0000409)),
              "stack smashing detected");
}

}  // namespace
