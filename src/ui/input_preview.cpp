#include "ui/input_preview.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "ui/window.h"

namespace ui {

namespace {

// The subclassed controls, kept in the process rather than in window
// properties: a property is a round trip to the window server on some
// platforms, and this procedure runs for every message the control gets.
struct Subclassed {
  HWND control;
  WNDPROC oldProc;
  const InputPreview* preview;
};

std::mutex subclassedMutex;

std::vector<Subclassed>& subclassed() {
  static std::vector<Subclassed> entries;
  return entries;
}

bool findSubclassed(HWND control, Subclassed& found) {
  std::lock_guard lock(subclassedMutex);
  for (const Subclassed& entry : subclassed()) {
    if (entry.control == control) {
      found = entry;
      return true;
    }
  }
  return false;
}

void forgetSubclassed(HWND control) {
  std::lock_guard lock(subclassedMutex);
  auto& entries = subclassed();
  entries.erase(std::remove_if(entries.begin(), entries.end(), [control](const auto& e) { return e.control == control; }),
                entries.end());
}

LRESULT CALLBACK previewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Subclassed entry{};
  if (!findSubclassed(hwnd, entry) || !entry.oldProc) return DefWindowProcW(hwnd, message, wParam, lParam);
  // A command started in the control (a key) may close the form; the form
  // then waits until this call, the control's procedure included, returns.
  KeepAlive::Scope call(entry.preview ? entry.preview->keepAlive : nullptr);
  try {
    if (const InputPreview* preview = entry.preview) {
      if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && preview->onKeyDown) {
        preview->onKeyDown(wParam);
      } else if (message == WM_MOUSEWHEEL && preview->onMouseWheel) {
        if (preview->onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam))) return 0;
      }
    }
  } catch (...) {
    reportCurrentException(hwnd, message);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.oldProc));
    forgetSubclassed(hwnd);
  }
  return CallWindowProcW(entry.oldProc, hwnd, message, wParam, lParam);
}

}  // namespace

void installInputPreview(HWND control, const InputPreview* preview) {
  if (!control) return;
  const bool ours = GetWindowLongPtrW(control, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&previewProc);
  Subclassed existing{};
  if (ours && findSubclassed(control, existing)) return;
  // An entry without our procedure in place belongs to a window that was torn
  // down without its last message reaching us; its handle is now another
  // window's.
  forgetSubclassed(control);
  if (ours) return;
  std::lock_guard lock(subclassedMutex);
  // Listed before the procedure changes hands: the next message finds it.
  subclassed().push_back({control, nullptr, preview});
  const LONG_PTR old = SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&previewProc));
  subclassed().back().oldProc = reinterpret_cast<WNDPROC>(old);
}

}  // namespace ui
