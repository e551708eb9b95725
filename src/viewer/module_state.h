#pragma once
// Values shared by every viewer window of the loaded module.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "viewer/settings_place.h"

namespace zentrova {

class TMainForm;

enum class WindowState {
  Open,
  // ListCloseWindow released it; the host's loop has not destroyed it yet.
  Released,
};

struct ViewerWindow {
  std::unique_ptr<TMainForm> form;
  WindowState state = WindowState::Open;
};

struct ModuleState {
  // Zentrova.ini in the module's own folder (not the host's, not the current one).
  std::filesystem::path SettingsFileName;
  // Zentrova.ini beside the default settings file the host named through
  // ListSetDefaultParams, for a module whose own folder cannot be written;
  // empty until the host names one.
  std::filesystem::path HostSettingsFileName;
  // The last password that opened a PFX file; empty at load.
  std::wstring LastPFXPassword;
  // Every viewer window from ListLoadW until its window is destroyed, in the
  // order they were opened; the module owns them.
  std::vector<ViewerWindow> Windows;

  ModuleState();
  ~ModuleState();
};

ModuleState& moduleState();
// The module's and the host's place for the settings file.
SettingsPlaces settingsPlaces();

// The module's own file and folder.
std::filesystem::path moduleFileName();

// The platform services and the OID description file, set up once, on the
// first export that needs them (not at load: reading files and calling into
// other libraries under the loader lock is not safe).
void EnsureModuleServices();
// Waits for what EnsureModuleServices left running on threads of its own; an
// export that ensured the services calls it before returning, since the
// module's code may go away once it has returned.
void FinishStartingModuleServices() noexcept;

// Called at load (before any export) and at unload.
void initializeModule();
void finalizeModule();

// Hands a new viewer window to the module, which owns it from now on.
TMainForm& AdoptForm(std::unique_ptr<TMainForm> form);

// Removes the window from the module's ownership and hands it over; none when
// the module does not own it. Compares the pointer only.
std::unique_ptr<TMainForm> TakeOwnedForm(const TMainForm* form);

// The open (not yet released) viewer window with this handle, or none.
TMainForm* FindMainFormByHandle(HWND handle);

// Marks the open window with this handle released and returns it; none when
// no open window has it.
TMainForm* ReleaseMainForm(HWND handle);

}  // namespace zentrova
