#include "ui/input_preview.h"

#include "ui/window.h"

namespace ui {

namespace {

const wchar_t kOldProcProp[] = L"Zentrova.InputPreview.Proc";
const wchar_t kPreviewProp[] = L"Zentrova.InputPreview.Hook";

LRESULT CALLBACK previewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto oldProc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProcProp));
  const auto* preview = static_cast<const InputPreview*>(GetPropW(hwnd, kPreviewProp));
  if (!oldProc) return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    if (preview) {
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
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
    RemovePropW(hwnd, kOldProcProp);
    RemovePropW(hwnd, kPreviewProp);
  }
  return CallWindowProcW(oldProc, hwnd, message, wParam, lParam);
}

}  // namespace

void installInputPreview(HWND control, const InputPreview* preview) {
  if (!control || GetPropW(control, kOldProcProp)) return;
  SetPropW(control, kPreviewProp, const_cast<InputPreview*>(preview));
  const LONG_PTR old = SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&previewProc));
  SetPropW(control, kOldProcProp, reinterpret_cast<HANDLE>(old));
}

}  // namespace ui
