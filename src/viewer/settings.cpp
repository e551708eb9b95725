/*
 * Reads and writes the viewer settings in the "Main" section of an ini file and parses integers
 * itself. parseDigits builds up decimal or hex digits within the unsigned 32-bit range.
 * parseSettingInteger adds the sign or the 0x prefix and narrows the value to int32. readInteger
 * falls back to the default when a key is missing or does not parse. readSettingsFile starts each
 * field from kDefaultSettings and returns all defaults if anything throws, and writeSettingsFile
 * writes the nine keys and then saves.
 */
#include "viewer/settings.h"

#include <cwchar>
#include <cwctype>
#include <limits>

#include "ui/ini_file.h"

namespace zentrova {

namespace {

const wchar_t kSection[] = L"Main";

// Builds the value one digit at a time, left to right; an empty string or any other character
// gives nullopt. It stops as soon as the value passes 0xFFFFFFFF, so the int64 cannot overflow:
// "4294967296" fails on its last digit.
std::optional<int64_t> parseDigits(const std::wstring& digits, int base) {
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (wchar_t c : digits) {
    int digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    else return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFll) return std::nullopt;
  }
  return value;
}

int32_t readInteger(const ui::IniFile& ini, const wchar_t* key, int32_t fallback) {
  // A missing key reads as empty text, which gives nullopt and so the fallback.
  return parseSettingInteger(ini.readString(kSection, key, L"")).value_or(fallback);
}

}  // namespace

std::optional<int32_t> parseSettingInteger(const std::wstring& text) {
  // The size must be above two, so a bare "0x" falls through to decimal and fails on the 'x'.
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    // Hexadecimal is a bit pattern: 0xFFFFFFFF is -1, as a 32-bit integer reads it.
    const auto value = parseDigits(text.substr(2), 16);
    if (!value) return std::nullopt;
    // "0xFFFFFFFF" gives 4294967295, which becomes -1 here; "0x80000000" becomes INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(*value));
  }
  bool negative = false;
  std::wstring digits = text;
  // Only one sign is stripped: "--5" fails in parseDigits.
  if (!digits.empty() && (digits[0] == L'-' || digits[0] == L'+')) {
    negative = digits[0] == L'-';
    digits.erase(0, 1);
  }
  const auto value = parseDigits(digits, 10);
  if (!value) return std::nullopt;
  const int64_t signedValue = negative ? -*value : *value;
  // "2147483648" gets through parseDigits but is rejected here, while "-2147483648" is kept.
  if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(signedValue);
}

TSettings readSettingsFile(const std::filesystem::path& path) {
  try {
    const ui::IniFile ini(path);
    TSettings s;
    const TSettings& d = kDefaultSettings;
    s.MainFontName = ini.readString(kSection, L"MainFontName", d.MainFontName);
    s.HexFontName = ini.readString(kSection, L"HexFontName", d.HexFontName);
    s.FontSize = readInteger(ini, L"FontSize", d.FontSize);
    // Read as signed, so that "-1" can be caught below rather than wrapping.
    const int32_t width = readInteger(ini, L"ColWidth", static_cast<int32_t>(d.ColWidth));
    // A negative width would read as four billion pixels.
    s.ColWidth = width >= 0 ? static_cast<uint32_t>(width) : d.ColWidth;
    // Any nonzero value, such as "2" or "0x10", counts as true.
    s.Colorize = readInteger(ini, L"Colorize", d.Colorize ? 1 : 0) != 0;
    s.SignExts = ini.readString(kSection, L"SignExts", d.SignExts);
    s.HideOID = readInteger(ini, L"HideOID", d.HideOID ? 1 : 0) != 0;
    s.ShowSignValue = readInteger(ini, L"ShowSignValue", d.ShowSignValue ? 1 : 0) != 0;
    s.ShowStructureTab = readInteger(ini, L"ShowStructureTab", d.ShowStructureTab ? 1 : 0) != 0;
    return s;
  } catch (...) {
    return kDefaultSettings;
  }
}

void writeSettingsFile(const std::filesystem::path& path, const TSettings& s) {
  ui::IniFile ini(path);
  // Flags go out as "1" and "0", which readInteger reads back as true and false.
  auto flag = [](bool value) { return std::wstring(value ? L"1" : L"0"); };
  ini.writeString(kSection, L"MainFontName", s.MainFontName);
  ini.writeString(kSection, L"HexFontName", s.HexFontName);
  ini.writeString(kSection, L"FontSize", std::to_wstring(s.FontSize));
  ini.writeString(kSection, L"ColWidth", std::to_wstring(s.ColWidth));
  ini.writeString(kSection, L"Colorize", flag(s.Colorize));
  ini.writeString(kSection, L"SignExts", s.SignExts);
  ini.writeString(kSection, L"HideOID", flag(s.HideOID));
  ini.writeString(kSection, L"ShowSignValue", flag(s.ShowSignValue));
  ini.writeString(kSection, L"ShowStructureTab", flag(s.ShowStructureTab));
  ini.save();
}

}  // namespace zentrova
