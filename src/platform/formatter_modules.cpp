#include "platform/formatter_modules.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

// By full path from the system folder, never through the search path, and
// pinned: nothing frees them while another module may still call into them.
void loadAndPin(const wchar_t* name) {
  wchar_t system[MAX_PATH];
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  const std::wstring path = std::wstring(system, n) + L"\\" + name;
  HMODULE loaded = LoadLibraryExW(path.c_str(), nullptr, 0);
  if (!loaded) return;  // the formatter then loads what it can itself
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, path.c_str(), &pinned);
}

}  // namespace

void PreloadFormatterModules() {
  loadAndPin(L"wintrust.dll");
  loadAndPin(L"cryptdlg.dll");
}

}  // namespace platform
