// Each library loads from the shipped folder by full path and offers every export by its
// plain name, callable through the shared declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/library_api.h"
#include "tests/harness/harness.h"

namespace {

using t7::harness::DistDir;
using t7::harness::JoinPath;

struct LibraryCase {
  const wchar_t* file;
  std::vector<const char*> exports;
};

class LibraryExports : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryExports, LoadByFullPathAndResolveEveryExport) {
  for (const std::wstring& dir : {DistDir(), t7::harness::DistVirtualDir()}) {
    std::wstring path = JoinPath(dir, GetParam().file);
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr) << "cannot load " << std::string(path.begin(), path.end());
    for (const char* name : GetParam().exports) {
      EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    }
    FreeLibrary(module);
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, LibraryExports,
    ::testing::Values(
        LibraryCase{L"Tessor.dll", {"installhook", "removehook", "SetReciveWindow", "SetHookStatus"}},
        LibraryCase{L"Pavlix.dll", {"OpenHidDevice"}},
        LibraryCase{L"Corvel.dll", {"CreateCorvel", "DestroyCorvel"}}));

// A caller and a library that disagree on the calling convention leave the stack pointer
// moved by the size of the arguments after each call; through the shared types it must come
// back to where it was.
uintptr_t StackPointer() {
  uintptr_t sp;
  asm volatile("mov %%esp, %0" : "=r"(sp) : : "memory");
  return sp;
}

// Calls `call` and tells whether the stack pointer came back to where it was.
template <typename Call>
bool KeepsTheStack(Call call) {
  uintptr_t before = StackPointer();
  call();
  uintptr_t after = StackPointer();
  return before == after;
}

TEST(LibraryExports, CallsThroughSharedTypesKeepTheStack) {
  HMODULE pavlix = LoadLibraryW(JoinPath(DistDir(), L"Pavlix.dll").c_str());
  ASSERT_NE(pavlix, nullptr);
  auto open = ResolveExport<OpenHidDeviceFn>(pavlix, "OpenHidDevice");
  ASSERT_NE(open, nullptr);
  HANDLE h = nullptr;
  EXPECT_TRUE(KeepsTheStack([&] { h = open(0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000); }));
  if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);

  HMODULE tessor = LoadLibraryW(JoinPath(DistDir(), L"Tessor.dll").c_str());
  ASSERT_NE(tessor, nullptr);
  auto setStatus = ResolveExport<SetHookStatusFn>(tessor, "SetHookStatus");
  auto setReceiver = ResolveExport<SetReciveWindowFn>(tessor, "SetReciveWindow");
  auto install = ResolveExport<InstallHookFn>(tessor, "installhook");
  auto remove = ResolveExport<RemoveHookFn>(tessor, "removehook");
  ASSERT_TRUE(setStatus && setReceiver && install && remove);
  HWND receiver = CreateWindowExW(0, L"STATIC", L"receiver", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, nullptr, nullptr);
  ASSERT_NE(receiver, nullptr);
  EXPECT_TRUE(KeepsTheStack([&] { setReceiver(receiver); }));
  EXPECT_TRUE(KeepsTheStack([&] { install(); }));
  EXPECT_TRUE(KeepsTheStack([&] { setStatus(0, 0); }));
  EXPECT_TRUE(KeepsTheStack([&] { remove(); }));
  EXPECT_TRUE(KeepsTheStack([&] { setReceiver(nullptr); }));

  HMODULE corvel = LoadLibraryW(JoinPath(DistDir(), L"Corvel.dll").c_str());
  ASSERT_NE(corvel, nullptr);
  auto create = ResolveExport<CreateCorvelFn>(corvel, "CreateCorvel");
  auto destroy = ResolveExport<DestroyCorvelFn>(corvel, "DestroyCorvel");
  ASSERT_TRUE(create && destroy);
  CorvelMenuItem items[1] = {{255, 1, L"Item"}};
  EXPECT_TRUE(KeepsTheStack([&] {
    create(receiver, 22, 0, RGB(88, 99, 105), RGB(255, 255, 255), RGB(21, 139, 185), L"", L"",
           L"", L"", L"", L"", L"", L"", items, 0);
  }));
  EXPECT_TRUE(KeepsTheStack([&] { destroy(); }));
  DestroyWindow(receiver);
  FreeLibrary(corvel);
  FreeLibrary(tessor);
  FreeLibrary(pavlix);
}

}  // namespace
