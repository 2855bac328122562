// Skinned popup-menu library. Placeholder exports until the menu is built.
#include "libs/library_api.h"

T7_LIBEXPORT void T7_LIBCALL CreateCorvel(HWND, int, int, COLORREF, COLORREF, COLORREF,
                                          const wchar_t*, const wchar_t*, const wchar_t*,
                                          const wchar_t*, const wchar_t*, const wchar_t*,
                                          const wchar_t*, const wchar_t*, const CorvelMenuItem*,
                                          int) {}
T7_LIBEXPORT void T7_LIBCALL DestroyCorvel() {}

static_assert(std::is_same_v<decltype(&CreateCorvel), CreateCorvelFn>);
static_assert(std::is_same_v<decltype(&DestroyCorvel), DestroyCorvelFn>);
