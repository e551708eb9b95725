#pragma once
// Placing a child window over the viewer window.

#include <windows.h>

namespace ui {

// The child's top-left corner so that it sits centred over the main window:
// the main window's client origin in screen coordinates plus half the
// difference of the sizes, each half truncated towards zero.
POINT centredPosition(HWND main, SIZE child);
// Moves the child there (its size unchanged).
void centreOver(HWND child, HWND main);

}  // namespace ui
