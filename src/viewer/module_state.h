#pragma once
// Values shared by every viewer window of the loaded module.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zentrova {

class TMainForm;

struct ModuleState {
  // Zentrova.ini in the module's own folder (not the host's, not the current one).
  std::filesystem::path SettingsFileName;
  // The last password that opened a PFX file; empty at load.
  std::wstring LastPFXPassword;
  // Every open viewer window, in the order they were opened.
  std::vector<TMainForm*> OpenWindows;
  // Windows that ListCloseWindow released but the host's loop has not yet destroyed.
  std::vector<TMainForm*> PendingRelease;
  // Owns every viewer window from ListLoadW until its window is destroyed.
  std::vector<std::unique_ptr<TMainForm>> Owned;

  ModuleState();
  ~ModuleState();
};

ModuleState& moduleState();

// The module's own file and folder.
std::filesystem::path moduleFileName();

// The platform services and the OID description file, set up once, on the
// first export that needs them (not at load: reading files and calling into
// other libraries under the loader lock is not safe).
void EnsureModuleServices();

// Called at load (before any export) and at unload.
void initializeModule();
void finalizeModule();

// Removes the window from the module's ownership and hands it over; none when
// the module does not own it. Compares the pointer only.
std::unique_ptr<TMainForm> TakeOwnedForm(const TMainForm* form);

// The open viewer window with this handle, or none.
TMainForm* FindMainFormByHandle(HWND handle);

}  // namespace zentrova
