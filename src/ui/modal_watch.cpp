#include "ui/modal_watch.h"

#include <algorithm>
#include <string_view>

namespace ui {

namespace {

// Enumeration callbacks are named functions: 32-bit ones must be __stdcall.
BOOL CALLBACK collectWindow(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

std::vector<HWND> threadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), &collectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool ownedBy(HWND window, HWND root) {
  // A chain of owners is short; the bound only guards against a cycle.
  for (int depth = 0; window && depth < 64; ++depth) {
    window = GetWindow(window, GW_OWNER);
    if (window == root) return true;
  }
  return false;
}

bool isDialog(HWND window) {
  wchar_t name[16] = {};
  return GetClassNameW(window, name, 16) && std::wstring_view(name) == L"#32770";
}

}  // namespace

ModalWatch::ModalWatch(HWND viewer) : root_(viewer ? GetAncestor(viewer, GA_ROOT) : nullptr) {
  before_ = threadWindows();
  std::sort(before_.begin(), before_.end());
}

void ModalWatch::end() const noexcept {
  if (!root_) return;
  try {
    for (HWND window : threadWindows()) {
      if (std::binary_search(before_.begin(), before_.end(), window) || !isDialog(window) || !ownedBy(window, root_))
        continue;
      // The dialog's own loop sees the end once control returns to it; the
      // loops around it (a file dialog's around its overwrite prompt) follow.
      EndDialog(window, IDCANCEL);
    }
  } catch (...) {
    // Only the snapshot can fail (memory): the dialogs then stay for the user.
  }
}

}  // namespace ui
