/*
 * Computes where a child window's top-left corner goes so it sits centred over the main window,
 * and moves it there without resizing, reordering or activating it.
 */
#include "ui/centre.h"

namespace ui {

POINT centredPosition(HWND main, SIZE child) {
  POINT origin{0, 0};
  RECT bounds{};
  // Without a main window, origin and size stay zero, so a 100×50 child lands at (-50, -25).
  if (main) {
    ClientToScreen(main, &origin);
    GetWindowRect(main, &bounds);
  }
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  return {origin.x + (width - child.cx) / 2, origin.y + (height - child.cy) / 2};
}

void centreOver(HWND child, HWND main) {
  RECT r{};
  GetWindowRect(child, &r);
  const POINT at = centredPosition(main, {r.right - r.left, r.bottom - r.top});
  SetWindowPos(child, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ui
