#pragma once
// Lets a form see keys and wheel turns before its focused control does, as a
// form with key preview does: the control's window procedure is subclassed and
// asks the form first.

#include <windows.h>

#include <functional>

#include "ui/keep_alive.h"

namespace ui {

struct InputPreview {
  // Sees WM_KEYDOWN/WM_SYSKEYDOWN; the key still goes to the control.
  std::function<void(WPARAM key)> onKeyDown;
  // Sees WM_MOUSEWHEEL; returns true when it handled the turn (the control
  // then does not get it).
  std::function<bool(int delta)> onMouseWheel;
  // The group of the form that owns the control: each message through the
  // subclass, the control's own handling included, counts as a call into it.
  KeepAlive* keepAlive = nullptr;
};

// Subclasses the control until it is destroyed. The preview object must live as
// long as the control.
void installInputPreview(HWND control, const InputPreview* preview);

}  // namespace ui
