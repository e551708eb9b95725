// The stand-in Lister host: does with the plug-in module what the file
// manager's Lister does (LoadLibrary, the exports by name, a top-level Lister
// window whose client area the plug-in window fills, a message loop, keys to the
// focused window, FreeLibrary), interactively or as a script of steps that each
// print one line.
//
// The script runs from a timer of the Lister window, one step per tick, so it
// goes on inside whatever message loop is running: a step may open a modal
// window (a menu command, a key), and the following steps then run in that
// window's loop, and can look at it, take its picture or press its keys.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

using ListGetDetectStringFn = void(__stdcall*)(char*, int);
using ListLoadWFn = HWND(__stdcall*)(HWND, wchar_t*, int);
using ListCloseWindowFn = void(__stdcall*)(HWND);
using ListSearchTextWFn = int(__stdcall*)(HWND, wchar_t*, int);
using ListSendCommandFn = int(__stdcall*)(HWND, int, int);

struct Module {
  HMODULE handle = nullptr;
  ListGetDetectStringFn detect = nullptr;
  ListLoadWFn load = nullptr;
  ListCloseWindowFn close = nullptr;
  ListSearchTextWFn search = nullptr;
  ListSendCommandFn command = nullptr;
};

Module module;
HWND lister = nullptr;
SIZE listerSize{1000, 700};
// Set while a step destroys the Lister window on purpose: the host then goes
// on with a new one instead of ending.
bool replacingLister = false;
// A tick of the step timer is due (the script waits for it).
bool stepTimerPending = false;
HWND pluginWindow = nullptr;
// The focus as a step last left it: while another program is in front, this
// thread has none, and keys still go where the user left it.
HWND lastFocus = nullptr;
std::vector<WPARAM> keysAtLister;

constexpr UINT_PTR kStepTimer = 1;
constexpr UINT_PTR kMenuTimer = 2;

// The script: steps, the position in it, and the phase of a step that takes
// several ticks (a key press, a picture, a menu).
struct Script {
  std::vector<std::wstring> args;
  size_t next = 0;
  bool interactive = false;
  int exitCode = 0;
  std::function<void()> continuation;  // the rest of a step, at the next tick
  bool done = false;
} script;

const std::map<std::wstring, UINT>& keyNames() {
  static const std::map<std::wstring, UINT> names = {
      {L"Esc", VK_ESCAPE}, {L"Enter", VK_RETURN}, {L"Tab", VK_TAB},     {L"Space", VK_SPACE},
      {L"Up", VK_UP},      {L"Down", VK_DOWN},    {L"Left", VK_LEFT},   {L"Right", VK_RIGHT},
      {L"Home", VK_HOME},  {L"End", VK_END},      {L"PgUp", VK_PRIOR},  {L"PgDn", VK_NEXT},
      {L"Del", VK_DELETE}, {L"Ins", VK_INSERT},   {L"Back", VK_BACK},   {L"Apps", VK_APPS},
      {L"Shift", VK_SHIFT}, {L"Ctrl", VK_CONTROL}, {L"Alt", VK_MENU},
  };
  return names;
}

std::wstring keyName(WPARAM key) {
  for (const auto& [name, code] : keyNames())
    if (code == key) return name;
  if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, static_cast<wchar_t>(key));
  return L"0x" + std::to_wstring(key);
}

// "Ctrl+Shift+F3" -> modifiers and the key; 0 for an unknown name.
UINT parseKey(const std::wstring& text, bool& ctrl, bool& shift, bool& alt) {
  ctrl = shift = alt = false;
  std::wstring rest = text;
  while (true) {
    const size_t plus = rest.find(L'+');
    if (plus == std::wstring::npos || plus + 1 >= rest.size()) break;
    const std::wstring modifier = rest.substr(0, plus);
    if (modifier == L"Ctrl") ctrl = true;
    else if (modifier == L"Shift") shift = true;
    else if (modifier == L"Alt") alt = true;
    else break;
    rest = rest.substr(plus + 1);
  }
  auto it = keyNames().find(rest);
  if (it != keyNames().end()) return it->second;
  if (rest.size() >= 2 && rest[0] == L'F') {
    const int n = _wtoi(rest.c_str() + 1);
    if (n >= 1 && n <= 24) return VK_F1 + static_cast<UINT>(n) - 1;
  }
  if (rest.size() == 1) {
    const wchar_t c = static_cast<wchar_t>(towupper(rest[0]));
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z')) return c;
  }
  return 0;
}

void out(const std::wstring& line) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text.data(), n, nullptr, nullptr);
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Runs the loop until nothing is left to do, then a little longer for what
// posts messages from other threads.
void pump(DWORD milliseconds = 50) {
  const DWORD end = GetTickCount() + milliseconds;
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

void fitPlugin() {
  if (!pluginWindow || !IsWindow(pluginWindow)) return;
  RECT r;
  GetClientRect(lister, &r);
  MoveWindow(pluginWindow, 0, 0, r.right, r.bottom, TRUE);
}

void runTick();
void pickFromMenu();

LRESULT CALLBACK listerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kStepTimer) {
        KillTimer(hwnd, kStepTimer);
        stepTimerPending = false;
        runTick();
      } else if (wParam == kMenuTimer) {
        pickFromMenu();
      }
      return 0;
    case WM_SIZE:
      fitPlugin();
      return 0;
    case WM_KEYDOWN:
      keysAtLister.push_back(wParam);
      if (wParam == VK_ESCAPE && GetPropW(hwnd, L"interactive")) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETFOCUS:
      if (pluginWindow && IsWindow(pluginWindow)) SetFocus(pluginWindow);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (!replacingLister) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// GetProcAddress returns a generic pointer; the real type is the export's.
template <typename Fn>
Fn exportOf(HMODULE handle, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

// The module's path, for the soak's reloads.
std::wstring loadedModulePath;
// The host's own default settings file, told to the module after each load
// (--host-ini); none when empty.
std::wstring hostIniPath;

struct ListDefaultParamStruct {
  int size;
  DWORD PluginInterfaceVersionLow;
  DWORD PluginInterfaceVersionHi;
  char DefaultIniName[MAX_PATH];
};
using ListSetDefaultParamsFn = void(__stdcall*)(ListDefaultParamStruct*);

void tellDefaultParams() {
  const auto setDefaults = exportOf<ListSetDefaultParamsFn>(module.handle, "ListSetDefaultParams");
  if (!setDefaults || hostIniPath.empty()) return;
  ListDefaultParamStruct params{};
  params.size = sizeof params;
  params.PluginInterfaceVersionLow = 50;
  params.PluginInterfaceVersionHi = 2;
  WideCharToMultiByte(CP_ACP, 0, hostIniPath.c_str(), -1, params.DefaultIniName, MAX_PATH - 1, nullptr, nullptr);
  setDefaults(&params);
}

bool loadModule(const std::wstring& path) {
  module = Module{};
  loadedModulePath = path;
  module.handle = LoadLibraryW(path.c_str());
  if (!module.handle) return false;
  module.detect = exportOf<ListGetDetectStringFn>(module.handle, "ListGetDetectString");
  module.load = exportOf<ListLoadWFn>(module.handle, "ListLoadW");
  module.close = exportOf<ListCloseWindowFn>(module.handle, "ListCloseWindow");
  module.search = exportOf<ListSearchTextWFn>(module.handle, "ListSearchTextW");
  module.command = exportOf<ListSendCommandFn>(module.handle, "ListSendCommand");
  if (!(module.detect && module.load && module.close && module.search)) return false;
  tellDefaultParams();
  return true;
}

void createLister(int width, int height) {
  listerSize = {width, height};
  WNDCLASSW wc{};
  wc.lpfnWndProc = listerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = L"ZentrovaStandInLister";
  RegisterClassW(&wc);
  lister = CreateWindowExW(0, wc.lpszClassName, L"Lister", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                           width, height, nullptr, nullptr, wc.hInstance, nullptr);
}

// Every visible top-level window of this process: the Lister, dialogs, menus.
// Enumeration callbacks are named functions: 32-bit ones must be __stdcall.
BOOL CALLBACK collectProcessWindow(HWND hwnd, LPARAM param) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(hwnd))
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> processWindows() {
  std::vector<HWND> windows;
  EnumWindows(&collectProcessWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::wstring className(HWND hwnd) {
  wchar_t name[128] = {};
  GetClassNameW(hwnd, name, 128);
  return name;
}

std::wstring windowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void redrawAll() {
  for (HWND hwnd : processWindows())
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

// The screen area of every visible window of the process, as the user sees it.
bool capture(const std::wstring& path) {
  RECT r{};
  GetWindowRect(lister, &r);
  for (HWND hwnd : processWindows()) {
    RECT w{};
    GetWindowRect(hwnd, &w);
    UnionRect(&r, &r, &w);
  }
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, GetSystemMetrics(SM_CXSCREEN));
  r.bottom = std::min<LONG>(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  const auto* pixels = static_cast<const uint8_t*>(bits);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgb[i * 3] = pixels[i * 4 + 2];
    rgb[i * 3 + 1] = pixels[i * 4 + 1];
    rgb[i * 3 + 2] = pixels[i * 4];
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return writePng(path, width, height, rgb);
}

// Runs the rest of the current step after ms milliseconds of the message loop.
void later(DWORD ms, std::function<void()> then) {
  script.continuation = std::move(then);
  stepTimerPending = true;
  SetTimer(lister, kStepTimer, ms ? ms : 1, nullptr);
}
void nextStepAfter(DWORD ms) { later(ms, nullptr); }

// The key goes where the focus is: the viewer, or a window it opened. Ctrl with
// Alt arrives as a plain key press, as on Windows; Alt alone as a system key.
void pressKey(UINT key, bool ctrl, bool shift, bool alt, std::function<void()> then) {
  auto saved = std::make_shared<std::vector<BYTE>>(256);
  GetKeyboardState(saved->data());
  std::vector<BYTE> state = *saved;
  if (ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
  if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
  if (alt) state[VK_MENU] = state[VK_LMENU] = 0x80;
  SetKeyboardState(state.data());
  HWND target = GetFocus();
  if (!target && lastFocus && IsWindow(lastFocus) && IsWindowVisible(lastFocus)) target = lastFocus;
  if (!target) target = pluginWindow ? pluginWindow : lister;
  const bool system = alt && !ctrl;
  const UINT down = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = system ? WM_SYSKEYUP : WM_KEYUP;
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(target, down, key, 1 | (scan << 16) | (system ? (1u << 29) : 0));
  later(20, [=] {
    // Focus may have moved (an editor closed); the release goes where the press went.
    if (IsWindow(target)) PostMessageW(target, up, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
    later(20, [=] {
      SetKeyboardState(saved->data());
      then();
    });
  });
}

void closePlugin() {
  if (pluginWindow && module.close) module.close(pluginWindow);
  pluginWindow = nullptr;
}

struct ChildSearch {
  const wchar_t* name;
  HWND found;
};

BOOL CALLBACK matchChild(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  if (className(hwnd) == search->name && IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND findChild(HWND parent, const wchar_t* wanted) {
  ChildSearch search{wanted, nullptr};
  EnumChildWindows(parent, &matchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The tree's context menu: asked for as the keyboard does (no mouse position),
// then read and answered from a timer that runs inside the menu's loop.
struct MenuRequest {
  std::wstring caption;  // empty: list the items only
  bool active = false;
  DWORD started = 0;
} menuRequest;

std::wstring itemText(HMENU menu, UINT position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

void finishMenu(const std::wstring& line) {
  KillTimer(lister, kMenuTimer);
  menuRequest.active = false;
  out(line);
  nextStepAfter(150);
}

void pickFromMenu() {
  if (!menuRequest.active) return;
  HWND menuWindow = nullptr;
  for (HWND hwnd : processWindows())
    if (className(hwnd) == L"#32768") menuWindow = hwnd;
  if (!menuWindow) {
    if (GetTickCount() - menuRequest.started > 3000) finishMenu(L"menu: no menu");
    return;
  }
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
  const int count = menu ? GetMenuItemCount(menu) : 0;
  std::wstring listing;
  int downs = 0, target = -1;
  for (int i = 0; i < count; ++i) {
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
    ++downs;
    std::wstring text = itemText(menu, static_cast<UINT>(i));
    const size_t tab = text.find(L'\t');
    const std::wstring caption = text.substr(0, tab);
    if (target < 0 && !menuRequest.caption.empty() && caption == menuRequest.caption) target = downs;
    if (tab != std::wstring::npos) text = caption + L" [" + text.substr(tab + 1) + L"]";
    listing += (listing.empty() ? L"" : L" | ") + text;
  }
  if (target < 0) {
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    finishMenu(menuRequest.caption.empty() ? L"menu: " + listing
                                           : L"menu: no item " + menuRequest.caption + L" in " + listing);
    return;
  }
  for (int i = 0; i < target; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  finishMenu(L"menu " + menuRequest.caption);
}

void openTreeMenu(const std::wstring& caption) {
  HWND tree = pluginWindow ? findChild(pluginWindow, L"ZentrovaVirtualTree") : nullptr;
  if (!tree) {
    out(L"menu: no tree");
    nextStepAfter(1);
    return;
  }
  menuRequest = {caption, true, GetTickCount()};
  SetTimer(lister, kMenuTimer, 30, nullptr);
  PostMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(-1, -1));
}

// A right click on the first tab of the viewer's tab strip.
void rightClickTabs() {
  HWND tabs = pluginWindow ? findChild(pluginWindow, WC_TABCONTROLW) : nullptr;
  if (!tabs) {
    out(L"tab menu: no tabs");
    nextStepAfter(1);
    return;
  }
  RECT item{};
  if (!SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item))) item = {0, 0, 20, 20};
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageW(tabs, WM_RBUTTONDOWN, MK_RBUTTON, at);
  PostMessageW(tabs, WM_RBUTTONUP, 0, at);
  out(L"tab menu");
  nextStepAfter(200);
}

BOOL CALLBACK collectChildText(HWND child, LPARAM param) {
  const std::wstring text = windowText(child);
  if (IsWindowVisible(child) && !text.empty() && text.size() < 200)
    reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(text);
  return TRUE;
}

// "Caption [control texts]" for each visible window of the process but the Lister.
std::wstring describeWindows() {
  std::wstring line;
  for (HWND hwnd : processWindows()) {
    if (hwnd == lister) continue;
    std::wstring entry = className(hwnd) == L"#32768" ? L"menu" : windowText(hwnd);
    std::vector<std::wstring> texts;
    EnumChildWindows(hwnd, &collectChildText, reinterpret_cast<LPARAM>(&texts));
    if (!texts.empty()) {
      entry += L" [";
      for (size_t i = 0; i < texts.size(); ++i) entry += (i ? L" | " : L"") + texts[i];
      entry += L"]";
    }
    line += (line.empty() ? L"" : L"; ") + entry;
  }
  return L"windows: " + (line.empty() ? L"none" : line);
}

// The visible window of the process with this caption, or none.
HWND findWindowByCaption(const std::wstring& caption) {
  for (HWND hwnd : processWindows())
    if (windowText(hwnd) == caption) return hwnd;
  return nullptr;
}

// Waits, inside whatever modal loop runs, until a window of the process shows
// the caption, then closes the viewer as the host does (ListCloseWindow).
void closeAt(const std::wstring& caption, DWORD started) {
  if (findWindowByCaption(caption)) {
    closePlugin();
    later(50, [caption] {
      out(L"closed at " + caption);
      nextStepAfter(1);
    });
    return;
  }
  if (GetTickCount() - started > 10000) {
    out(L"no window " + caption);
    nextStepAfter(1);
    return;
  }
  later(30, [caption, started] { closeAt(caption, started); });
}

// The window a --close-lister-at step waits for, and its thread timer: a
// thread timer ticks in every modal loop, ListLoadW's password prompt too,
// where no step can run.
std::wstring listerCloseCaption;
UINT_PTR listerCloseTimer = 0;

// When the window shows, the Lister window is destroyed under the viewer, as
// when the host quits or its user closes the Lister: the only close a host can
// make while ListLoadW is still running. The script goes on in a new Lister.
void CALLBACK closeListerWhenShown(HWND, UINT, UINT_PTR, DWORD) {
  if (!findWindowByCaption(listerCloseCaption)) return;
  KillTimer(nullptr, listerCloseTimer);
  listerCloseTimer = 0;
  out(L"lister closed at " + listerCloseCaption);
  pluginWindow = nullptr;  // gone with its parent
  replacingLister = true;
  DestroyWindow(lister);
  replacingLister = false;
  createLister(listerSize.cx, listerSize.cy);
  if (stepTimerPending) SetTimer(lister, kStepTimer, 20, nullptr);
}

std::wstring clipboardText() {
  if (!OpenClipboard(nullptr)) return L"busy";
  std::wstring text = L"none";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = L"\"" + std::wstring(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t))) + L"\"";
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void endScript(int code) {
  script.done = true;
  script.exitCode = code;
  if (!script.interactive || code) {
    PostQuitMessage(code);
  } else {
    SetPropW(lister, L"interactive", reinterpret_cast<HANDLE>(1));
    if (pluginWindow) SetFocus(pluginWindow);
  }
}

// Where the plug-in window stands after a search, as it answers its query
// message: " tab T row R column C" (row and column "none" without a focus).
std::wstring cellReport() {
  if (!pluginWindow || !IsWindow(pluginWindow)) return L"";
  static const UINT query = RegisterWindowMessageW(L"Zentrova.CellQuery");
  const auto ask = [](WPARAM what) { return static_cast<int>(SendMessageW(pluginWindow, query, what, 0)); };
  const auto number = [](int value) { return value < 0 ? std::wstring(L"none") : std::to_wstring(value); };
  return L" tab " + number(ask(0)) + L" row " + number(ask(1)) + L" column " + number(ask(2));
}

// How the plug-in window is laid out: "metrics: dpi D, tabs T, header H, row R"
// (the tab row's height, the tree's header and focused row, in pixels; row -1
// without a focused row).
std::wstring metricsReport() {
  if (!pluginWindow || !IsWindow(pluginWindow)) return L"metrics: no window";
  static const UINT query = RegisterWindowMessageW(L"Zentrova.CellQuery");
  const auto ask = [](WPARAM what) { return std::to_wstring(SendMessageW(pluginWindow, query, what, 0)); };
  RECT tab{};
  HWND tabs = findChild(pluginWindow, WC_TABCONTROLW);
  if (!tabs || !SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab))) tab = {0, 0, 0, -1};
  return L"metrics: dpi " + ask(4) + L", tabs " + std::to_wstring(tab.bottom - tab.top) + L", header " + ask(5) +
         L", row " + ask(6);
}

// ---- soak: what a user browsing a folder does, many times over ----

// Files given as such, and the regular files of folders given, in name order.
std::vector<std::wstring> soakFiles(const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> files;
  for (const std::wstring& path : paths) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::wstring> inFolder;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) inFolder.push_back(path + L"\\" + found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

// Clicks a tab of the plug-in's tab control, as the mouse would.
bool clickTab(HWND tabs, int index) {
  RECT item{}, client{};
  if (!SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return false;
  GetClientRect(tabs, &client);
  const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  if (!PtInRect(&client, at)) return false;  // scrolled out of the tab row
  const LPARAM position = MAKELPARAM(at.x, at.y);
  PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, position);
  PostMessageW(tabs, WM_LBUTTONUP, 0, position);
  pump(10);
  return true;
}

HWND findTabControl(HWND parent) {
  return FindWindowExW(parent, nullptr, L"SysTabControl32", nullptr);
}

// A key press as pressKey makes it, run to its end before the next one.
void soakKey(UINT key) {
  HWND target = GetFocus();
  if (!target) target = pluginWindow ? pluginWindow : lister;
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(target, WM_KEYDOWN, key, 1 | (scan << 16));
  pump(20);
  if (IsWindow(target)) PostMessageW(target, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
  pump(20);
}

struct SoakCounts {
  int files = 0, opened = 0, tabs = 0, keys = 0;
};

int dialogsDismissed = 0;

BOOL CALLBACK cancelDialog(HWND window, LPARAM) {
  if (IsWindowVisible(window) && className(window) == L"#32770") {
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    ++dialogsDismissed;
  }
  return TRUE;
}

// A password prompt or a message box would wait for a user for ever; the soak
// answers each with Cancel. A thread timer runs inside their modal loops too.
void CALLBACK dismissDialogs(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), &cancelDialog, 0);
}

// One file: open, pump, every tab in view clicked (a few at most), the keys a
// user browses with (the editor opened and closed among them), close.
void soakFile(const std::wstring& file, SoakCounts& counts) {
  static const UINT kKeys[] = {VK_DOWN, VK_DOWN, VK_NEXT, VK_END, VK_F2, VK_DOWN, VK_ESCAPE, VK_HOME, VK_UP};
  ++counts.files;
  std::wstring name = file;
  pluginWindow = module.load(lister, name.data(), 0);
  if (!pluginWindow) return;
  ++counts.opened;
  fitPlugin();
  SetFocus(pluginWindow);
  pump(20);
  HWND tabs = findTabControl(pluginWindow);
  const int tabCount = tabs ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
  for (int tab = tabCount - 1; tab >= 0 && tab >= tabCount - 4; --tab) {
    if (!pluginWindow || !IsWindow(pluginWindow)) break;
    if (clickTab(tabs, tab)) ++counts.tabs;
    if (GetFocus() != nullptr && !IsChild(pluginWindow, GetFocus())) SetFocus(pluginWindow);
    for (UINT key : kKeys) {
      soakKey(key);
      ++counts.keys;
    }
  }
  closePlugin();
  pump(50);
}

// Rounds over the files in one process; the module is unloaded and loaded
// again between rounds, as a host does when its Lister closes for a while.
bool soak(int rounds, const std::vector<std::wstring>& files, const std::wstring& modulePath) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, &dismissDialogs);
  for (int round = 1; round <= rounds; ++round) {
    if (round > 1) {
      FreeLibrary(module.handle);
      pump(20);
      if (!loadModule(modulePath)) {
        KillTimer(nullptr, timer);
        out(L"cannot load " + modulePath);
        return false;
      }
    }
    SoakCounts counts;
    for (const std::wstring& file : files) soakFile(file, counts);
    out(L"round " + std::to_wstring(round) + L": " + std::to_wstring(counts.files) + L" files, " +
        std::to_wstring(counts.opened) + L" opened, " + std::to_wstring(counts.tabs) + L" tabs, " +
        std::to_wstring(counts.keys) + L" keys");
  }
  KillTimer(nullptr, timer);
  out(L"soak done");
  return true;
}


int usage() {
  std::fputs(
      "usage: zhost [--module PATH] [--host-ini PATH] [--size WxH] [--interactive] STEP...\n"
      "steps: --detect N | --open FILE | --open-answering FILE | --search TEXT [--flags N] | --key NAME | --pump MS |\n"
      "       --screenshot PNG | --close | --menu CAPTION | --menu-items | --tab-menu | --windows |\n"
      "       --clipboard | --command copy|selectall|N | --type TEXT | --focus | --metrics | --close-at CAPTION |\n"
      "       --close-lister-at CAPTION | --unload | --soak ROUNDS FILE-OR-FOLDER... (the rest of the line)\n",
      stderr);
  return 2;
}

// One step, or the rest of one.
void runTick() {
  if (script.continuation) {
    auto then = std::move(script.continuation);
    script.continuation = nullptr;
    then();
    return;
  }
  if (script.done) return;
  if (HWND focus = GetFocus()) lastFocus = focus;
  auto& args = script.args;
  size_t& i = script.next;
  if (i >= args.size()) {
    endScript(0);
    return;
  }
  const std::wstring step = args[i++];
  auto next = [&]() -> std::wstring { return i < args.size() ? args[i++] : std::wstring(); };
  const bool needsModule =
      step == L"--detect" || step == L"--open" || step == L"--open-answering" || step == L"--search";
  if (needsModule && !module.handle) {
    out(L"no module");
    nextStepAfter(1);
  } else if (step == L"--detect") {
    const int size = _wtoi(next().c_str());
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1) + 16, '\x7F');
    module.detect(buffer.data(), size);
    out(std::wstring(buffer.data(), buffer.data() + strnlen(buffer.data(), buffer.size())));
    nextStepAfter(1);
  } else if (step == L"--open" || step == L"--open-answering") {
    std::wstring file = next();
    closePlugin();
    // --open-answering arms the next step first: a window the load shows (a
    // PFX's password prompt) runs its own loop, in which the steps that follow
    // answer it. A plain --open goes on once the load has returned.
    const bool answering = step == L"--open-answering";
    if (answering) nextStepAfter(50);
    pluginWindow = module.load(lister, file.data(), 0);
    fitPlugin();
    out(pluginWindow ? L"opened" : L"no window");
    if (!answering) nextStepAfter(50);
  } else if (step == L"--search") {
    std::wstring text = next();
    int flags = 0;
    if (i < args.size() && args[i] == L"--flags") {
      ++i;
      flags = _wtoi(next().c_str());
    }
    const int result = module.search(pluginWindow, text.data(), flags);
    later(20, [result] {
      out(std::to_wstring(result) + cellReport());
      nextStepAfter(1);
    });
  } else if (step == L"--key") {
    const std::wstring name = next();
    bool ctrl, shift, alt;
    const UINT key = parseKey(name, ctrl, shift, alt);
    if (!key) {
      usage();
      endScript(2);
      return;
    }
    keysAtLister.clear();
    pressKey(key, ctrl, shift, alt, [] {
      std::wstring line = L"lister got:";
      if (keysAtLister.empty()) line += L" none";
      for (WPARAM k : keysAtLister) line += L" " + keyName(k);
      out(line);
      nextStepAfter(1);
    });
  } else if (step == L"--pump") {
    const DWORD ms = static_cast<DWORD>(_wtoi(next().c_str()));
    later(ms, [] {
      out(L"pumped");
      nextStepAfter(1);
    });
  } else if (step == L"--screenshot") {
    const std::wstring path = next();
    later(400, [path] {
      redrawAll();
      later(200, [path] {
        out(capture(path) ? L"screenshot " + path : L"screenshot failed");
        nextStepAfter(1);
      });
    });
  } else if (step == L"--close") {
    closePlugin();
    later(50, [] {
      out(L"closed");
      nextStepAfter(1);
    });
  } else if (step == L"--focus") {
    // As a Lister does when its window is activated: the focus goes to the
    // Lister window, which hands it to the plug-in's window.
    SetFocus(nullptr);
    SetFocus(lister);
    later(20, [] {
      wchar_t name[64] = L"none";
      if (HWND focused = GetFocus()) GetClassNameW(focused, name, 64);
      out(std::wstring(L"focused ") + name);
      nextStepAfter(1);
    });
  } else if (step == L"--soak") {
    // Runs to its end inside this tick, the rest of the line being its files.
    const int rounds = _wtoi(next().c_str());
    std::vector<std::wstring> paths(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    i = args.size();
    closePlugin();
    pump(50);
    if (soak(rounds, soakFiles(paths), loadedModulePath)) nextStepAfter(1);
    else endScript(1);
  } else if (step == L"--menu") {
    openTreeMenu(next());
  } else if (step == L"--menu-items") {
    openTreeMenu(L"");
  } else if (step == L"--tab-menu") {
    rightClickTabs();
  } else if (step == L"--windows") {
    out(describeWindows());
    nextStepAfter(1);
  } else if (step == L"--type") {
    // Characters for the focused window (a password prompt's field, say).
    const std::wstring text = next();
    HWND target = GetFocus();
    if (!target) target = lastFocus;
    for (wchar_t c : text) PostMessageW(target, WM_CHAR, c, 1);
    later(20, [text] {
      out(L"typed " + std::to_wstring(text.size()) + L" characters");
      nextStepAfter(1);
    });
  } else if (step == L"--command") {
    // The Lister window's own commands, by the host's codes: copy 1, select all 3.
    const std::wstring name = next();
    const int code = name == L"copy" ? 1 : name == L"selectall" ? 3 : _wtoi(name.c_str());
    const int result = module.command && pluginWindow ? module.command(pluginWindow, code, 0) : -1;
    static const UINT query = RegisterWindowMessageW(L"Zentrova.CellQuery");
    const LRESULT selected = pluginWindow ? SendMessageW(pluginWindow, query, 3, 0) : -1;
    out(L"command " + name + L": " + std::to_wstring(result) + L", " + std::to_wstring(selected) + L" rows selected");
    nextStepAfter(1);
  } else if (step == L"--metrics") {
    out(metricsReport());
    nextStepAfter(1);
  } else if (step == L"--close-at") {
    closeAt(next(), GetTickCount());
  } else if (step == L"--close-lister-at") {
    listerCloseCaption = next();
    if (!listerCloseTimer) listerCloseTimer = SetTimer(nullptr, 0, 30, &closeListerWhenShown);
    nextStepAfter(1);
  } else if (step == L"--unload") {
    // As a host does when its last Lister closes: the viewer first, if open.
    closePlugin();
    later(50, [] {
      const bool freed = FreeLibrary(module.handle) != FALSE;
      module = Module{};
      later(50, [freed] {
        out(freed ? L"unloaded" : L"unload failed");
        nextStepAfter(1);
      });
    });
  } else if (step == L"--clipboard") {
    out(L"clipboard: " + clipboardText());
    nextStepAfter(1);
  } else {
    usage();
    endScript(2);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder = self;
  folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
  std::wstring modulePath = folder + (sizeof(void*) == 8 ? L"Zentrova.wlx64" : L"Zentrova.wlx");
  int width = 1000, height = 700;

  size_t i = 0;
  for (; i < args.size(); ++i) {
    if (args[i] == L"--module" && i + 1 < args.size()) modulePath = args[++i];
    else if (args[i] == L"--host-ini" && i + 1 < args.size()) hostIniPath = args[++i];
    else if (args[i] == L"--size" && i + 1 < args.size()) swscanf(args[++i].c_str(), L"%dx%d", &width, &height);
    else if (args[i] == L"--interactive") script.interactive = true;
    else break;
  }
  if (!loadModule(modulePath)) {
    out(L"cannot load " + modulePath);
    return 1;
  }
  createLister(width, height);
  script.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  nextStepAfter(20);

  // The script runs from the Lister's timer; the loop ends when it is done (or,
  // interactively, when the Lister window closes). Modal windows still open
  // then end their loops on the quit message.
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (!IsWindow(lister)) lister = nullptr;
  closePlugin();
  pump(50);
  if (lister) DestroyWindow(lister);
  pump(20);
  FreeLibrary(module.handle);
  return script.exitCode;
}
