#include "viewer/module_state.h"

#include <algorithm>
#include <mutex>

#include "decoding/oid_descriptions.h"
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
    platform::InstallWindowsPlatformServices();
    asn::LoadOIDDescriptions(moduleFileName().parent_path());
  });
}

void initializeModule() {
  ModuleState& state = moduleState();
  state.SettingsFileName = moduleFileName().parent_path() / L"Zentrova.ini";
  state.LastPFXPassword.clear();
}

void finalizeModule() {
  ModuleState& state = moduleState();
  // Windows left open would keep our window procedure after the code is gone.
  std::vector<HWND> windows;
  for (const auto& form : state.Owned)
    if (form->handle()) windows.push_back(form->handle());
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  state.Owned.clear();
  state.OpenWindows.clear();
  state.PendingRelease.clear();
  SecureZeroMemory(state.LastPFXPassword.data(), state.LastPFXPassword.size() * sizeof(wchar_t));
  state.LastPFXPassword.clear();
  state.SettingsFileName.clear();
}

TMainForm* FindMainFormByHandle(HWND handle) {
  if (!handle) return nullptr;
  for (TMainForm* form : moduleState().OpenWindows)
    if (form && form->handle() == handle) return form;
  return nullptr;
}

}  // namespace zentrova
