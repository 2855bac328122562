// The exports of the three libraries installed beside the configurator, declared once for
// both sides. On i686 a caller and a DLL that disagree on the calling convention corrupt the
// stack without any error, so every export and every function-pointer type comes from here.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>

#define T7_LIBCALL __stdcall

#ifdef T7_BUILDING_LIBRARY
#define T7_LIBEXPORT extern "C" __declspec(dllexport)
#else
#define T7_LIBEXPORT extern "C" __declspec(dllimport)
#endif

// Tessor.dll: system-wide keyboard hook that forwards key strokes to one window.
constexpr UINT WM_HOOK_KEY = 1034;  // wParam = virtual key, lParam bit 7 set on release
using InstallHookFn = void(T7_LIBCALL*)();
using RemoveHookFn = void(T7_LIBCALL*)();
using SetReciveWindowFn = void(T7_LIBCALL*)(HWND receiver);
using SetHookStatusFn = void(T7_LIBCALL*)(int on, int reserved);

// Pavlix.dll: opens a HID collection of the mouse by usage page and usage.
using OpenHidDeviceFn = HANDLE(T7_LIBCALL*)(uint32_t usagePage, uint32_t usage, uint32_t a3,
                                            uint32_t a4, uint32_t a5, uint32_t a6,
                                            uint32_t a7, uint32_t flagsAndAttributes);

// Corvel.dll: the skinned popup menu of the mouse page.
constexpr UINT WM_MENU_CHOICE = 0x501;  // wParam low word = item id, lParam low word = top item id

struct CorvelMenuItem {  // 88 bytes, laid out as the library reads it
  uint32_t parent;       // 255 for a top-level item, else the index of its top-level item
  uint32_t id;
  wchar_t text[40];
};
static_assert(sizeof(CorvelMenuItem) == 88);

using CreateCorvelFn = void(T7_LIBCALL*)(HWND owner, int itemHeight, int reserved,
                                         COLORREF textColour, COLORREF hoverTextColour,
                                         COLORREF accentColour, const wchar_t* normal,
                                         const wchar_t* hover, const wchar_t* pressed,
                                         const wchar_t* disabled, const wchar_t* subNormal,
                                         const wchar_t* subHover, const wchar_t* subPressed,
                                         const wchar_t* subDisabled,
                                         const CorvelMenuItem* items, int count);
using DestroyCorvelFn = void(T7_LIBCALL*)();

// Looks up an export by its plain name as the declared function-pointer type.
template <typename Fn>
Fn ResolveExport(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}
