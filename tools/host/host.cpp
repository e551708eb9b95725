// The stand-in Lister host: does with the plug-in module what the file
// manager's Lister does (LoadLibrary, the exports by name, a top-level Lister
// window whose client area the plug-in window fills, a message loop, keys to the
// focused window, FreeLibrary), interactively or as a script of steps that each
// print one line.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

using ListGetDetectStringFn = void(__stdcall*)(char*, int);
using ListLoadWFn = HWND(__stdcall*)(HWND, wchar_t*, int);
using ListCloseWindowFn = void(__stdcall*)(HWND);
using ListSearchTextWFn = int(__stdcall*)(HWND, wchar_t*, int);

struct Module {
  HMODULE handle = nullptr;
  ListGetDetectStringFn detect = nullptr;
  ListLoadWFn load = nullptr;
  ListCloseWindowFn close = nullptr;
  ListSearchTextWFn search = nullptr;
};

Module module;
HWND lister = nullptr;
HWND pluginWindow = nullptr;
std::vector<WPARAM> keysAtLister;

const std::map<std::wstring, UINT>& keyNames() {
  static const std::map<std::wstring, UINT> names = {
      {L"Esc", VK_ESCAPE}, {L"Enter", VK_RETURN}, {L"Tab", VK_TAB},     {L"Space", VK_SPACE},
      {L"Up", VK_UP},      {L"Down", VK_DOWN},    {L"Left", VK_LEFT},   {L"Right", VK_RIGHT},
      {L"Home", VK_HOME},  {L"End", VK_END},      {L"PgUp", VK_PRIOR},  {L"PgDn", VK_NEXT},
      {L"Del", VK_DELETE}, {L"Ins", VK_INSERT},   {L"Back", VK_BACK},   {L"Apps", VK_APPS},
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
  std::fputs((std::string(line.begin(), line.end()) + "\n").c_str(), stdout);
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

LRESULT CALLBACK listerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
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
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// GetProcAddress returns a generic pointer; the real type is the export's.
template <typename Fn>
Fn exportOf(HMODULE handle, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

bool loadModule(const std::wstring& path) {
  module.handle = LoadLibraryW(path.c_str());
  if (!module.handle) return false;
  module.detect = exportOf<ListGetDetectStringFn>(module.handle, "ListGetDetectString");
  module.load = exportOf<ListLoadWFn>(module.handle, "ListLoadW");
  module.close = exportOf<ListCloseWindowFn>(module.handle, "ListCloseWindow");
  module.search = exportOf<ListSearchTextWFn>(module.handle, "ListSearchTextW");
  return module.detect && module.load && module.close && module.search;
}

void createLister(int width, int height) {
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

bool screenshot(const std::wstring& path) {
  pump(400);
  if (pluginWindow && IsWindow(pluginWindow)) {
    RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  pump(200);
  RECT r;
  GetWindowRect(lister, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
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

void pressKey(UINT key, bool ctrl, bool shift, bool alt) {
  BYTE saved[256], state[256];
  GetKeyboardState(saved);
  std::memcpy(state, saved, sizeof state);
  if (ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
  if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
  if (alt) state[VK_MENU] = state[VK_LMENU] = 0x80;
  SetKeyboardState(state);
  HWND target = GetFocus();
  if (!target) target = pluginWindow ? pluginWindow : lister;
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(target, down, key, 1 | (scan << 16));
  pump(20);
  // Focus may have moved (an editor closed); the release goes where the press went.
  if (IsWindow(target)) PostMessageW(target, up, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
  pump(20);
  SetKeyboardState(saved);
}

void closePlugin() {
  if (pluginWindow) {
    module.close(pluginWindow);
    pluginWindow = nullptr;
    pump(50);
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

int usage() {
  std::fputs(
      "usage: zhost [--module PATH] [--size WxH] [--interactive] STEP...\n"
      "steps: --detect N | --open FILE | --search TEXT [--flags N] | --key NAME | --pump MS |\n"
      "       --screenshot PNG | --close\n",
      stderr);
  return 2;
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
  bool interactive = false;

  size_t i = 0;
  for (; i < args.size(); ++i) {
    if (args[i] == L"--module" && i + 1 < args.size()) modulePath = args[++i];
    else if (args[i] == L"--size" && i + 1 < args.size()) swscanf(args[++i].c_str(), L"%dx%d", &width, &height);
    else if (args[i] == L"--interactive") interactive = true;
    else break;
  }
  if (!loadModule(modulePath)) {
    out(L"cannot load " + modulePath);
    return 1;
  }
  createLister(width, height);
  pump(20);

  for (; i < args.size(); ++i) {
    const std::wstring& step = args[i];
    auto next = [&]() -> std::wstring { return i + 1 < args.size() ? args[++i] : std::wstring(); };
    if (step == L"--detect") {
      const int size = _wtoi(next().c_str());
      std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1) + 16, '\x7F');
      module.detect(buffer.data(), size);
      out(std::wstring(buffer.data(), buffer.data() + strnlen(buffer.data(), buffer.size())));
    } else if (step == L"--open") {
      std::wstring file = next();
      closePlugin();
      pluginWindow = module.load(lister, file.data(), 0);
      fitPlugin();
      pump(50);
      out(pluginWindow ? L"opened" : L"no window");
    } else if (step == L"--search") {
      std::wstring text = next();
      int flags = 0;
      if (i + 1 < args.size() && args[i + 1] == L"--flags") {
        ++i;
        flags = _wtoi(next().c_str());
      }
      const int result = module.search(pluginWindow, text.data(), flags);
      pump(20);
      out(std::to_wstring(result) + cellReport());
    } else if (step == L"--key") {
      const std::wstring name = next();
      bool ctrl, shift, alt;
      const UINT key = parseKey(name, ctrl, shift, alt);
      if (!key) return usage();
      keysAtLister.clear();
      pressKey(key, ctrl, shift, alt);
      std::wstring line = L"lister got:";
      if (keysAtLister.empty()) line += L" none";
      for (WPARAM k : keysAtLister) line += L" " + keyName(k);
      out(line);
    } else if (step == L"--pump") {
      pump(static_cast<DWORD>(_wtoi(next().c_str())));
      out(L"pumped");
    } else if (step == L"--screenshot") {
      const std::wstring path = next();
      out(screenshot(path) ? L"screenshot " + path : L"screenshot failed");
    } else if (step == L"--close") {
      closePlugin();
      out(L"closed");
    } else {
      return usage();
    }
  }

  if (interactive) {
    SetPropW(lister, L"interactive", reinterpret_cast<HANDLE>(1));
    if (pluginWindow) SetFocus(pluginWindow);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    lister = nullptr;
  }
  closePlugin();
  if (lister) DestroyWindow(lister);
  pump(20);
  FreeLibrary(module.handle);
  return 0;
}
