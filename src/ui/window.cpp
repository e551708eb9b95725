/*
 * Gives each Window object its native handle and routes that handle's messages back to it. create
 * registers the class through registerModuleClass, which records each registered name under a
 * mutex, then passes `this` to CreateWindowExW. windowProc stores that pointer in GWLP_USERDATA at
 * WM_NCCREATE and sends later messages to the virtual handleMessage. A dispatch depth counter
 * holds onDestroyed back until the outermost handler has returned. Exceptions from handlers go to
 * reportCurrentException, and widen and narrow convert between UTF-8 and UTF-16.
 */
#include "ui/window.h"

#include <exception>
#include <mutex>
#include <set>
#include <stdexcept>

namespace ui {

HINSTANCE moduleInstance() {
  // Computed once, on first call. The address of this function names the module holding this code,
  // so a DLL gets its own handle, not the host program's. With UNCHANGED_REFCOUNT no FreeLibrary
  // is owed, and on failure the handle stays null.
  static const HINSTANCE instance = [] {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
  }();
  return instance;
}

// While ~Window runs, virtual calls resolve to Window's own versions, so messages sent during this
// DestroyWindow reach the base handleMessage and onDestroyed.
Window::~Window() { destroy(); }

void Window::destroy() {
  if (hwnd_) {
    // Kept in a copy because DestroyWindow sends WM_NCDESTROY, and windowProc clears hwnd_ there
    // before DestroyWindow returns.
    HWND hwnd = hwnd_;
    DestroyWindow(hwnd);
    // WM_NCDESTROY normally clears it; a window of another thread would not.
    if (hwnd_ == hwnd) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
    }
  }
}

namespace {

std::mutex classMutex;
std::set<std::wstring>& registeredClasses() {
  static std::set<std::wstring> classes;
  return classes;
}

}  // namespace

void registerModuleClass(const WNDCLASSEXW& windowClass) {
  std::lock_guard lock(classMutex);
  // A name is looked up alone: a later call with the same name but other fields changes nothing,
  // and the first registration's style, cursor and background stay.
  if (registeredClasses().count(windowClass.lpszClassName)) return;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // UnregisterClassW fails while windows of the old class exist; RegisterClassExW then reports
  // ERROR_CLASS_ALREADY_EXISTS, which is accepted below.
  if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing) &&
      existing.lpfnWndProc != windowClass.lpfnWndProc)
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw std::runtime_error("cannot register a window class");
  // Recorded even when the class already existed, so unregisterModuleClasses tries it as well.
  registeredClasses().insert(windowClass.lpszClassName);
}

void unregisterModuleClasses() noexcept {
  std::lock_guard lock(classMutex);
  // Failures are ignored; create always registers with moduleInstance(), so the same instance is
  // used here.
  for (const std::wstring& name : registeredClasses()) UnregisterClassW(name.c_str(), moduleInstance());
  registeredClasses().clear();
}

void Window::create(const CreateArgs& args) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = args.classStyle;
  wc.lpfnWndProc = &Window::windowProc;
  wc.hInstance = moduleInstance();
  wc.hCursor = args.cursor ? args.cursor : LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = args.background;
  wc.lpszClassName = args.className;
  registerModuleClass(wc);
  const RECT& r = args.bounds;
  // Bounds become position and size: {10, 20, 110, 70} gives a 100 by 50 window at (10, 20). hwnd_
  // is set at WM_NCCREATE, not from the returned handle.
  HWND hwnd = CreateWindowExW(args.exStyle, args.className, args.title, args.style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, args.parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), moduleInstance(), this);
  if (!hwnd) throw std::runtime_error("cannot create a window");
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  // WM_NCCREATE is the first message that carries lpCreateParams; any earlier message finds
  // GWLP_USERDATA still zero and gets default handling.
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Ends last, after everything below: its end may free the group, self too.
  KeepAlive::Scope call(self->keepAlive_);
  // WM_NCDESTROY is the handle's last message, so the link is cut before onDestroyed; derived
  // classes never see this message in handleMessage.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    // A handler may destroy its own window, for instance from a modal loop: depth is then at least
    // 1, so the call is only flagged.
    if (self->dispatchDepth_ > 0) {
      self->destroyedPending_ = true;
    } else {
      try {
        self->onDestroyed();
      } catch (...) {
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  ++self->dispatchDepth_;
  try {
    result = self->handleMessage(message, wParam, lParam);
  } catch (...) {
    reportCurrentException(hwnd, message);
    if (message == WM_PAINT) ValidateRect(hwnd, nullptr);  // or it comes back at once
    // Failing WM_NCCREATE with FALSE or WM_CREATE with -1 makes CreateWindowExW return null, so
    // create throws.
    result = message == WM_NCCREATE ? FALSE : (message == WM_CREATE ? -1 : 0);
  }
  // Trace: a command runs at depth 1 and destroys the window, and WM_NCDESTROY flags it; when the
  // command returns, depth falls to 0 and onDestroyed runs here.
  if (--self->dispatchDepth_ == 0 && self->destroyedPending_) {
    self->destroyedPending_ = false;
    try {
      self->onDestroyed();  // may free self: nothing touches it afterwards
    } catch (...) {
    }
  }
  return result;
}

void showError(HWND owner, const std::wstring& text) noexcept {
  // A failure while painting or while a box is already up must not stack boxes.
  static thread_local bool showing = false;
  if (showing) return;
  showing = true;
  MessageBoxW(owner, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
  showing = false;
}

void reportCurrentException(HWND owner, UINT message) noexcept {
  try {
    // Rethrows the exception in flight to sort it by type; called outside a catch block, this
    // `throw;` ends the program with std::terminate.
    throw;
  } catch (const std::exception& e) {
    // Only std::exception text is shown, and not for painting, creation or WM_DESTROY; other
    // exceptions are dropped.
    if (message != WM_PAINT && message != WM_NCCREATE && message != WM_CREATE && message != WM_DESTROY)
      showError(owner, widen(e.what()));
  } catch (...) {
  }
}

std::wstring widen(const std::string& utf8) {
  // The API fails on a length of zero, so empty input returns at once.
  if (utf8.empty()) return {};
  // The first call only measures: two UTF-8 bytes for "é" give n = 1. The second call fills the
  // buffer; if measuring fails, n is 0 and the result is empty.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& text) {
  // Same two-call pattern in reverse: one UTF-16 unit for "é" gives n = 2 bytes.
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace ui
