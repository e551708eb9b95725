#pragma once
// The base of our own windows: `this` travels through CREATESTRUCT at
// WM_NCCREATE, lives in GWLP_USERDATA, and every message goes to the virtual
// handleMessage. The window procedure catches everything: no failure may reach
// the host's message loop.

#include <windows.h>

#include <string>

#include "ui/keep_alive.h"

namespace ui {

// The module this code is linked into (the plug-in DLL, or a test program).
HINSTANCE moduleInstance();

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND handle() const { return hwnd_; }
  void destroy();
  // Every message of this window counts as a call into the group (a form's
  // controls join the form's), so the group is not freed under it. Such a
  // window is freed only through the group's release.
  void keepAliveWith(KeepAlive& group) { keepAlive_ = &group; }

 protected:
  struct CreateArgs {
    const wchar_t* className = nullptr;
    const wchar_t* title = L"";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    RECT bounds{0, 0, 0, 0};
    HBRUSH background = nullptr;
    UINT classStyle = CS_DBLCLKS;
    HCURSOR cursor = nullptr;  // the arrow when null
    int id = 0;                // a child window's identifier
  };
  // Registers the class once per module and creates the window.
  void create(const CreateArgs& args);

  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the handle is gone (WM_NCDESTROY). When the window is
  // destroyed while one of its own messages is still being handled (a modal
  // dialog run from a command, say), the call waits until that handler has
  // returned, so onDestroyed may free the object.
  virtual void onDestroyed() {}

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  KeepAlive* keepAlive_ = nullptr;
  int dispatchDepth_ = 0;
  bool destroyedPending_ = false;
};

// Registers a window class of this module. A class of the same name left by an
// earlier load of the module (classes outlive a library's unloading) points at
// code that may be gone: it is replaced. Throws when registration fails.
void registerModuleClass(const WNDCLASSEXW& windowClass);
// Unregisters every class registerModuleClass made; classes with windows left
// stay (they are replaced at the next registration).
void unregisterModuleClasses() noexcept;

// The window layer's standard error report: a message box captioned "Error"
// with the failure's text. Never throws.
void showError(HWND owner, const std::wstring& text) noexcept;
// Reports the exception in flight (call from a catch block).
void reportCurrentException(HWND owner, UINT message) noexcept;

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& text);  // UTF-8

}  // namespace ui
