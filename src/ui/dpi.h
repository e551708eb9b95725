#pragma once
// The DPI a window is drawn at, and sizes designed at 96 dpi scaled to it.
//
// Every fixed pixel size of the windows (fonts, row heights, margins, column
// widths, dialog layouts) is a 96-dpi design value, scaled where it is used:
// at 96 dpi nothing changes, and a size kept in the settings stays the same
// whichever screen it was taken on.

#include <windows.h>

namespace ui {

inline constexpr int kDesignDpi = 96;

// A 96-dpi design value at dpi, rounded to the nearest pixel.
inline int scaled(int value, int dpi) { return dpi == kDesignDpi ? value : MulDiv(value, dpi, kDesignDpi); }
// A value at dpi back at 96 dpi (for sizes that are stored).
inline int unscaled(int value, int dpi) {
  return dpi == kDesignDpi || dpi <= 0 ? value : MulDiv(value, kDesignDpi, dpi);
}
inline RECT scaled(const RECT& rect, int dpi) {
  return {scaled(rect.left, dpi), scaled(rect.top, dpi), scaled(rect.right, dpi), scaled(rect.bottom, dpi)};
}

// The screen's DPI (what the system reports for the screen DC; 96 without one).
int screenDpi();
// The window's DPI: a DPI given to it or to a window above it (its parents and
// owners) by setDpiOverride, else the system's own per-window DPI where it
// has one (Windows 10 1607 and later), else the screen's. A null window
// answers the screen's.
int windowDpi(HWND window);
// Makes windowDpi answer dpi for this window and those below it (0 removes
// it). For tests, which lay windows out at a DPI the screen does not have.
void setDpiOverride(HWND window, int dpi);

// The messages a DPI change brings: a top-level window gets WM_DPICHANGED with
// the new DPI and a suggested rectangle, a child window the after-parent one.
inline constexpr UINT kDpiChangedMessage = 0x02E0;             // WM_DPICHANGED
inline constexpr UINT kDpiChangedAfterParentMessage = 0x02E3;  // WM_DPICHANGED_AFTERPARENT

}  // namespace ui
