#pragma once
// The dialogs a command opens over its viewer while it runs a modal call: its
// own message boxes and input boxes, the system's file dialogs and whatever
// they open in turn. The viewer window may be destroyed inside that call (its
// host closed it); those dialogs then answer to no one, and end() makes each
// of them end, so that every modal loop returns at once. The viewer's own tool
// windows end their loops themselves when they find the viewer gone.

#include <windows.h>

#include <vector>

namespace ui {

class ModalWatch {
 public:
  // Remembers the thread's top-level windows as they are before the call.
  explicit ModalWatch(HWND viewer);
  // Ends, as Cancel does, every dialog of this thread that has appeared since
  // and belongs to the viewer's top-level window (directly or through
  // another owned window).
  void end() const noexcept;

 private:
  HWND root_ = nullptr;
  std::vector<HWND> before_;
};

}  // namespace ui
