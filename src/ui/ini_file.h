#pragma once
// A settings file held in memory and written back whole, so that sections and
// keys we do not know survive a save. Section and key names match regardless of
// case.

#include <filesystem>
#include <string>
#include <vector>

namespace ui {

class IniFile {
 public:
  // Reads the file; a missing file reads as empty. Throws when the file exists
  // but cannot be read.
  explicit IniFile(std::filesystem::path path);

  std::wstring readString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const;
  void writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value);

  // Writes a new file beside the old one and moves it into place, so a crash
  // or a full disk never leaves a half-written settings file. Throws on failure.
  void save() const;

  // The text as it would be written.
  std::wstring text() const;

  // Parses the bytes of a settings file (byte-order marks for UTF-8 and UTF-16,
  // else UTF-8 when valid, else the ANSI code page).
  static std::wstring decode(const std::string& bytes);

 private:
  struct Line {
    std::wstring text;
  };
  // Index of the section header line, or npos.
  size_t findSection(const std::wstring& section) const;
  // Index of the key line inside the section starting at header, or npos.
  size_t findKey(size_t header, const std::wstring& key) const;
  size_t sectionEnd(size_t header) const;

  std::filesystem::path path_;
  std::vector<std::wstring> lines_;
};

}  // namespace ui
