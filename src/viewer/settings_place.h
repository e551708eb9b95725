#pragma once
// Where the settings file lives. Beside the module first: portable installs
// carry their settings with the plug-in. A module installed where the user
// cannot write (under the program files folder, say) keeps them beside the
// host's own plug-in settings instead, once the host has named that file.

#include <filesystem>

#include "viewer/settings.h"

namespace zentrova {

struct SettingsPlaces {
  std::filesystem::path besideModule;
  // "Zentrova.ini" in the folder of the host's default settings file; empty
  // while the host has named none.
  std::filesystem::path besideHost;
};

// The file the settings are read from: the host-side file once it exists
// (it was written because the module's folder could not be), else the
// module-side one.
std::filesystem::path settingsFileToRead(const SettingsPlaces& places);

// Writes where the settings will be read from next time: the host-side file
// when it exists, else the module-side file, and the host-side file when the
// module's folder cannot be written. Throws when no place takes them.
void writeSettings(const SettingsPlaces& places, const TSettings& settings);

}  // namespace zentrova
