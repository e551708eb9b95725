#pragma once
// The module's exports and a Lister window, as the host meets them.

#include <windows.h>

namespace bench {

using ListLoadWFn = HWND(__stdcall*)(HWND, wchar_t*, int);
using ListCloseWindowFn = void(__stdcall*)(HWND);
using ListSearchTextWFn = int(__stdcall*)(HWND, wchar_t*, int);

// GetProcAddress returns a generic pointer; the real type is the export's.
template <typename Fn>
Fn exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Dispatches what is queued, as the host's loop would between two calls.
inline void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A visible top-level window for the plug-in window to fill.
inline HWND createLister() {
  return CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace bench
