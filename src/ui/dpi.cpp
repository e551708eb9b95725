/*
 * Answers a window's DPI from, in turn, an override stored as a window property, the system's
 * per-window DPI when that function exists, and the screen DC's vertical DPI.
 */
#include "ui/dpi.h"

namespace ui {

namespace {

constexpr wchar_t kOverrideProperty[] = L"Zentrova.Dpi";

// Windows 7 and 8 lack it: looked up at run time, once.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
GetDpiForWindowFn getDpiForWindow() {
  // The static is initialised once, so the module lookup happens on the first call only.
  static const GetDpiForWindowFn function = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<GetDpiForWindowFn>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                  : nullptr;
  }();
  return function;
}

}  // namespace

int screenDpi() {
  HDC dc = GetDC(nullptr);
  if (!dc) return kDesignDpi;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : kDesignDpi;
}

int windowDpi(HWND window) {
  if (!window) return screenDpi();
  for (HWND w = window; w; w = GetParent(w))
    if (HANDLE given = GetPropW(w, kOverrideProperty)) return static_cast<int>(reinterpret_cast<INT_PTR>(given));
  if (const GetDpiForWindowFn function = getDpiForWindow())
    if (const UINT dpi = function(window)) return static_cast<int>(dpi);
  return screenDpi();
}

void setDpiOverride(HWND window, int dpi) {
  if (!window) return;
  if (dpi > 0)
    SetPropW(window, kOverrideProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
  else
    RemovePropW(window, kOverrideProperty);
}

}  // namespace ui
