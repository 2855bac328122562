// The stack protector's canary and its failure handlers, in every module of the Windows build.
// The toolchain's own (libssp) fills the canary through the CryptoAPI, which loads rsaenh,
// crypt32 and bcrypt into the process each time a module loads; the system's random
// generator gives the canary without them. Compiled without the protector itself: the setup
// changes the canary that protected frames compare against.
#include <windows.h>

#include <ntsecapi.h>

#include <cstdint>

extern "C" {

uintptr_t __stack_chk_guard = 0;

namespace {

// What the system's C runtime mixes into its security cookie when the random generator is
// not there.
uintptr_t MixedFromTheMoment() {
  FILETIME time{};
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  uintptr_t mixed = time.dwLowDateTime ^ time.dwHighDateTime ^ GetCurrentProcessId() ^
                    GetCurrentThreadId() ^ GetTickCount() ^ counter.LowPart ^ counter.HighPart;
  return mixed ^ reinterpret_cast<uintptr_t>(&mixed);
}

[[noreturn]] void EndWith(const char* message, DWORD length) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, length, &written, nullptr);
  TerminateProcess(GetCurrentProcess(), 0xC0000409);  // STATUS_STACK_BUFFER_OVERRUN
  for (;;) {
  }
}

}  // namespace

// Runs before the constructors of the module's own code (priority 101, the first one free).
__attribute__((constructor(101))) void SetUpStackGuard() {
  uintptr_t guard = 0;
  if (!RtlGenRandom(&guard, sizeof guard) || guard == 0) guard = MixedFromTheMoment();
  __stack_chk_guard = guard;
}

[[noreturn]] void __stack_chk_fail() {
  static const char message[] = "*** stack smashing detected ***: terminated\n";
  EndWith(message, sizeof message - 1);
}

[[noreturn]] void __stack_chk_fail_local() { __stack_chk_fail(); }

// What the checked string and memory calls (_FORTIFY_SOURCE) call on an overflow.
[[noreturn]] void __chk_fail() {
  static const char message[] = "*** buffer overflow detected ***: terminated\n";
  EndWith(message, sizeof message - 1);
}

}  // extern "C"
