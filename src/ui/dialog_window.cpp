/*
 * A top-level window built from a Frame: its size, font and every control added through addControl
 * are 96-dpi design values scaled to dpi_. dpi_ is read from the viewer at creation and replaced
 * when the system reports a DPI change. createFrame must run first, since addControl, keepInside
 * and showModal act on the window it creates. showModal runs its own message loop until the window
 * is hidden, and dpiChanged rescales the direct children and swaps the shared font.
 */
#include "ui/dialog_window.h"

#include "ui/control_fit.h"

namespace ui {

namespace {

constexpr UINT_PTR kWatchTimer = 0x5A57;

}  // namespace

void DialogWindow::createFrame(HWND viewer, const Frame& frame) {
  viewer_ = viewer;
  // Its screen is the viewer's: laid out at that DPI from the start.
  dpi_ = windowDpi(viewer);
  fontName_ = frame.fontName;
  fontPixels_ = frame.fontPixels;
  font_ = Font::fromPixels(fontName_, scaled(fontPixels_));
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
                      (frame.sizable ? WS_THICKFRAME : WS_DLGFRAME);
  const DWORD exStyle = frame.toolWindow ? WS_EX_TOOLWINDOW : WS_EX_DLGMODALFRAME;
  // The client area is scaled, grown by the frame and caption this style adds, and moved back to
  // the origin, giving the window's full size.
  RECT bounds{0, 0, scaled(frame.client.cx), scaled(frame.client.cy)};
  AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
  OffsetRect(&bounds, -bounds.left, -bounds.top);
  HWND owner = viewer ? GetAncestor(viewer, GA_ROOT) : nullptr;
  create({.className = frame.className,
          .title = frame.caption.c_str(),
          .style = style,
          .exStyle = exStyle,
          .parent = owner,
          .bounds = bounds,
          .background = GetSysColorBrush(COLOR_BTNFACE)});
  SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.handle()), FALSE);
}

HWND DialogWindow::addControl(const wchar_t* className, const std::wstring& text, DWORD style, RECT bounds, int id,
                              DWORD exStyle) {
  // Scaling comes first, so the text is fitted in real pixels with the font the control will use;
  // keepInside then shifts it off the left edge and widens the dialog if needed.
  bounds = keepInside(fitControlToText(className, text, style, ui::scaled(bounds, dpi_), font_.handle()));
  HWND control = CreateWindowExW(exStyle, className, text.c_str(), style | WS_CHILD | WS_VISIBLE, bounds.left,
                                 bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), moduleInstance(), nullptr);
  if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.handle()), FALSE);
  return control;
}

void DialogWindow::setControlFont(HWND control, HFONT font) {
  if (!control) return;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  wchar_t className[64] = {};
  GetClassNameW(control, className, 64);
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  RECT bounds{};
  GetWindowRect(control, &bounds);
  // Both corners go from screen to this window's client coordinates, the frame fitControlToText
  // and MoveWindow use; no scaling, as they are already at the window's DPI.
  MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&bounds), 2);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  const RECT fitted = keepInside(fitControlToText(className, text, style, bounds, font));
  if (!EqualRect(&fitted, &bounds))
    MoveWindow(control, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top, TRUE);
}

RECT DialogWindow::keepInside(RECT bounds) {
  const int edge = scaled(4);
  if (bounds.left < edge) OffsetRect(&bounds, edge - bounds.left, 0);
  RECT client{};
  GetClientRect(handle(), &client);
  // A control that outgrew the window widens the window rather than being cut at its edge.
  if (bounds.right > client.right - edge) {
    RECT frame{};
    GetWindowRect(handle(), &frame);
    // The window grows by exactly the overflow: at 96 dpi with client right 300 the limit is 296,
    // so a control ending at 310 widens the window by 14 pixels.
    SetWindowPos(handle(), nullptr, 0, 0, frame.right - frame.left + bounds.right - (client.right - edge),
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return bounds;
}

void DialogWindow::showModal() {
  HWND window = handle();
  if (!window) return;
  HWND root = viewer_ ? GetAncestor(viewer_, GA_ROOT) : nullptr;
  HWND focusBefore = GetFocus();
  // Only a window found enabled is disabled, and only that one is enabled again, so an owner
  // already disabled elsewhere stays disabled.
  const bool disabled = root && IsWindowEnabled(root);
  if (disabled) EnableWindow(root, FALSE);
  modal_ = true;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  if (!IsChild(window, GetFocus())) {
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    SetFocus(first ? first : window);
  }
  // Wakes the loop now and then, so a viewer closed meanwhile ends it.
  SetTimer(window, kWatchTimer, 250, nullptr);
  MSG msg;
  // The loop ends when the window is hidden or destroyed, or the viewer is destroyed.
  while (handle() && IsWindowVisible(handle()) && (!viewer_ || IsWindow(viewer_))) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT, which is posted again for the outer loop; -1 is an error
    // and ends only this loop.
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!handle() || !IsDialogMessageW(handle(), &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  modal_ = false;
  // The owner first, or the system activates some other program's window.
  if (disabled && IsWindow(root)) EnableWindow(root, TRUE);
  if (handle()) {
    KillTimer(handle(), kWatchTimer);
    ShowWindow(handle(), SW_HIDE);
  }
  // Back where the user was, as after any modal window.
  if (focusBefore && IsWindow(focusBefore) && IsWindowVisible(focusBefore)) SetFocus(focusBefore);
}

void DialogWindow::close() {
  if (handle()) ShowWindow(handle(), SW_HIDE);
}

namespace {

// What rescaleChild needs for each enumerated child: the dialog, the old and new DPI, and the old
// and new fonts.
struct Rescale {
  HWND dialog;
  int from, to;
  HFONT oldFont, newFont;
};

BOOL CALLBACK rescaleChild(HWND child, LPARAM param) {
  const auto& r = *reinterpret_cast<const Rescale*>(param);
  if (GetParent(child) != r.dialog) return TRUE;  // a control's own parts follow it
  RECT bounds{};
  GetWindowRect(child, &bounds);
  MapWindowPoints(nullptr, r.dialog, reinterpret_cast<POINT*>(&bounds), 2);
  // Each edge is scaled on its own and the size taken as their difference, so controls that
  // touched still touch: from 96 to 144 dpi, edges 10 and 62 become 15 and 93.
  auto at = [&](LONG v) { return MulDiv(v, r.to, r.from); };
  MoveWindow(child, at(bounds.left), at(bounds.top), at(bounds.right) - at(bounds.left),
             at(bounds.bottom) - at(bounds.top), FALSE);
  // Only controls still in the dialog's old font get the new one; a font given through
  // setControlFont stays.
  if (reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)) == r.oldFont)
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(r.newFont), FALSE);
  return TRUE;
}

}  // namespace

void DialogWindow::dpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == dpi_) return;
  // The new font is made before anything changes, so a throw leaves the window consistent at the
  // old DPI.
  Font font = Font::fromPixels(fontName_, ui::scaled(fontPixels_, dpi));
  Rescale rescale{handle(), dpi_, dpi, font_.handle(), font.handle()};
  // dpi_ changes before onDpiChanged, so scaled() already answers at the new DPI there.
  dpi_ = dpi;
  EnumChildWindows(handle(), &rescaleChild, reinterpret_cast<LPARAM>(&rescale));
  SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
  // The old font is deleted only here, after every control that used it has been switched.
  font_ = std::move(font);
  onDpiChanged();
  // Applied last, so the WM_SIZE it brings reaches onResized with controls already at the new
  // scale.
  SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(handle(), nullptr, TRUE);
}

bool DialogWindow::onCommand(int id, int code, HWND) {
  // A button's click, or Enter and Esc from the dialog keys; not a control's
  // notification that happens to carry the same number.
  if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) {
    onClose();
    return true;
  }
  return false;
}

LRESULT DialogWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
      break;
    case WM_CLOSE:
      onClose();
      return 0;
    case WM_SIZE:
      onResized(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case kDpiChangedMessage:
      // The new DPI is in the high word of wParam; lParam points to the suggested window
      // rectangle.
      dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_TIMER:
      // The watch timer only wakes the modal loop.
      if (wParam == kWatchTimer) return 0;
      break;
    default:
      break;
  }
  return Window::handleMessage(message, wParam, lParam);
}

}  // namespace ui
