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

SettingsPlaces settingsPlaces() {
  const ModuleState& state = moduleState();
  return {state.SettingsFileName, state.HostSettingsFileName};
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
    // Read beside the first window's loading; FinishStartingModuleServices
    // waits for it.
    asn::StartLoadingOIDDescriptions(moduleFileName().parent_path());
  });
}

void FinishStartingModuleServices() noexcept {
  try {
    asn::FinishLoadingOIDDescriptions();
  } catch (...) {
  }
}

void initializeModule() {
  ModuleState& state = moduleState();
  state.SettingsFileName = moduleFileName().parent_path() / L"Zentrova.ini";
  state.HostSettingsFileName.clear();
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
  for (const auto& window : state.Windows)
    if (window.form->handle()) windows.push_back(window.form->handle());
  for (HWND hwnd : windows) {
    if (!IsWindow(hwnd)) continue;
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
      DestroyWindow(hwnd);
    } else {
      orphanWindow(hwnd);
    }
  }
  // Taken out of the list before they are freed: a form going away may look
  // the list up.
  std::vector<ViewerWindow> left = std::move(state.Windows);
  state.Windows.clear();
  left.clear();
  ui::unregisterModuleClasses();
  SecureZeroMemory(state.LastPFXPassword.data(), state.LastPFXPassword.size() * sizeof(wchar_t));
  state.LastPFXPassword.clear();
  state.SettingsFileName.clear();
  state.HostSettingsFileName.clear();
}

TMainForm& AdoptForm(std::unique_ptr<TMainForm> form) {
  TMainForm& adopted = *form;
  moduleState().Windows.push_back({std::move(form), WindowState::Open});
  return adopted;
}

std::unique_ptr<TMainForm> TakeOwnedForm(const TMainForm* form) {
  auto& windows = moduleState().Windows;
  auto it = std::find_if(windows.begin(), windows.end(), [form](const auto& w) { return w.form.get() == form; });
  if (it == windows.end()) return nullptr;
  std::unique_ptr<TMainForm> taken = std::move(it->form);
  windows.erase(it);
  return taken;
}

namespace {

ViewerWindow* findOpenWindow(HWND handle) {
  if (!handle) return nullptr;
  for (ViewerWindow& window : moduleState().Windows)
    if (window.state == WindowState::Open && window.form && window.form->handle() == handle) return &window;
  return nullptr;
}

}  // namespace

TMainForm* FindMainFormByHandle(HWND handle) {
  ViewerWindow* window = findOpenWindow(handle);
  return window ? window->form.get() : nullptr;
}

TMainForm* ReleaseMainForm(HWND handle) {
  ViewerWindow* window = findOpenWindow(handle);
  if (!window) return nullptr;
  window->state = WindowState::Released;
  return window->form.get();
}

}  // namespace zentrova
