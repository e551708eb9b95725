#pragma once
// The user settings of one viewer window and their file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zentrova {

struct TSettings {
  std::wstring MainFontName = L"Tahoma";
  std::wstring HexFontName = L"Courier New";
  int32_t FontSize = 10;
  uint32_t ColWidth = 350;
  bool Colorize = true;
  std::wstring SignExts = L"sgn;sig;p7s";
  bool HideOID = false;
  bool ShowSignValue = false;
  bool ShowStructureTab = false;  // the structure tab also after the documents of files that open
};

inline const TSettings kDefaultSettings{};

// Decimal, or hexadecimal after "0x" (any case) when the text is longer than
// two characters; nullopt when it does not parse.
std::optional<int32_t> parseSettingInteger(const std::wstring& text);

// Reads the "Main" section; a missing key gives its default, a file that cannot
// be read gives all defaults.
TSettings readSettingsFile(const std::filesystem::path& path);
// Writes the nine keys in their order, keeping every other section and key.
// Throws on failure; the callers ignore it.
void writeSettingsFile(const std::filesystem::path& path, const TSettings& settings);

}  // namespace zentrova
