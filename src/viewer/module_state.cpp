#include "viewer/module_state.h"

#include <algorithm>
#include <mutex>

#include "decoding/oid_descriptions.h"
#include "platform/formatter_modules.h"
#include "platform/windows_platform_services.h"

#include "viewer/main_form.h"

namespace zentrova {

ModuleState::ModuleState() = default;
ModuleState::~ModuleState() = default;

ModuleState& moduleState() {
  static ModuleState state;
  return state;
}

std::filesystem::path moduleFileName() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(ui::moduleInstance(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

void EnsureModuleServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::PreloadFormatterModules();
    platform::InstallWindowsPlatformServices();
    asn::LoadOIDDescriptions(moduleFileName().parent_path());
  });
}

void initializeModule() {
  ModuleState& state = moduleState();
  state.SettingsFileName = moduleFileName().parent_path() / L"Zentrova.ini";
  state.LastPFXPassword.clear();
}

namespace {

BOOL CALLBACK orphanChild(HWND child, LPARAM) {
  SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  return TRUE;
}

// A window of another thread cannot be destroyed from here (the module may be
// unloaded by a worker's last reference). Hand it and its children to the
// system's default procedure, so no message reaches code that is going away,
// and let its own thread close it.
void orphanWindow(HWND window) {
  EnumChildWindows(window, &orphanChild, 0);
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace

void finalizeModule() {
  ModuleState& state = moduleState();
  // Windows left open would keep our window procedure after the code is gone.
  std::vector<HWND> windows;
  for (const auto& form : state.Owned)
    if (form->handle()) windows.push_back(form->handle());
  for (HWND hwnd : windows) {
    if (!IsWindow(hwnd)) continue;
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
      DestroyWindow(hwnd);
    } else {
      orphanWindow(hwnd);
    }
  }
  state.Owned.clear();
  ui::unregisterModuleClasses();
  state.OpenWindows.clear();
  state.PendingRelease.clear();
  SecureZeroMemory(state.LastPFXPassword.data(), state.LastPFXPassword.size() * sizeof(wchar_t));
  state.LastPFXPassword.clear();
  state.SettingsFileName.clear();
}

std::unique_ptr<TMainForm> TakeOwnedForm(const TMainForm* form) {
  auto& owned = moduleState().Owned;
  auto it = std::find_if(owned.begin(), owned.end(), [form](const auto& p) { return p.get() == form; });
  if (it == owned.end()) return nullptr;
  std::unique_ptr<TMainForm> taken = std::move(*it);
  owned.erase(it);
  return taken;
}

TMainForm* FindMainFormByHandle(HWND handle) {
  if (!handle) return nullptr;
  for (TMainForm* form : moduleState().OpenWindows)
    if (form && form->handle() == handle) return form;
  return nullptr;
}

}  // namespace zentrova
