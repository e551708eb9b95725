/*
 * Chooses the settings file from the two places. Reading uses the host-side path whenever it names
 * an existing regular file, and otherwise the module-side path. Writing follows the same choice,
 * but falls back to the host side when writing beside the module throws.
 */
#include "viewer/settings_place.h"

#include <system_error>

namespace zentrova {

namespace {

// Errors are reported through error_code, so a path that cannot be checked counts as no file
// instead of throwing.
bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path settingsFileToRead(const SettingsPlaces& places) {
  return isFile(places.besideHost) ? places.besideHost : places.besideModule;
}

void writeSettings(const SettingsPlaces& places, const TSettings& settings) {
  if (isFile(places.besideHost)) {
    writeSettingsFile(places.besideHost, settings);
    return;
  }
  try {
    writeSettingsFile(places.besideModule, settings);
  } catch (...) {
    // When no host file is named, the failure from the module side is passed on.
    if (places.besideHost.empty()) throw;
    writeSettingsFile(places.besideHost, settings);
  }
}

}  // namespace zentrova
