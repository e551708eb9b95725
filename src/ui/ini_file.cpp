/*
 * Keeps a settings file as a vector of lines: the constructor decodes and splits the whole file,
 * reads and writes find a section header and then a key inside it, and save joins the lines with
 * CRLF and writes them through a temporary file. A section runs from its header to the next header
 * line or the end. Lookups take the first matching section and the first matching key, ignoring
 * case. Lines that are not touched keep their text exactly, so a write changes or adds a single
 * key line.
 */
#include "ui/ini_file.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "decoding/text_file.h"
#include "decoding/trim.h"
#include "platform/replace_file.h"
#include "ui/window.h"

namespace ui {

namespace {

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool isSectionHeader(const std::wstring& line, std::wstring* name) {
  const std::wstring t(asn::trimmed(line));
  // A header is a trimmed line framed by brackets; "[]" counts too, with an empty name.
  if (t.size() < 2 || t.front() != L'[' || t.back() != L']') return false;
  if (name) *name = asn::trimmed(t.substr(1, t.size() - 2));
  return true;
}

bool isAscii(const std::wstring& text) {
  for (wchar_t c : text)
    if (c > 0x7F) return false;
  return true;
}

}  // namespace

std::wstring IniFile::decode(const std::string& bytes) {
  const asn::Text text =
      asn::DecodeTextFile(asn::ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return std::wstring(text.begin(), text.end());
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  // An error while checking is treated like a missing file: lines_ stays empty.
  if (!std::filesystem::exists(path_, ec)) return;
  // Binary mode keeps the bytes, CR included, unchanged for decode.
  std::ifstream in(path_, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the settings file");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the settings file");
  const std::wstring text = decode(bytes);
  for (const asn::Text& line : asn::SplitLines(asn::Text(text.begin(), text.end())))
    lines_.emplace_back(line.begin(), line.end());
}

size_t IniFile::findSection(const std::wstring& section) const {
  std::wstring name;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (isSectionHeader(lines_[i], &name) && equalNoCase(name, section)) return i;
  return std::wstring::npos;
}

size_t IniFile::sectionEnd(size_t header) const {
  // The next header's index, or lines_.size() when the section is the last one.
  size_t i = header + 1;
  while (i < lines_.size() && !isSectionHeader(lines_[i], nullptr)) ++i;
  return i;
}

size_t IniFile::findKey(size_t header, const std::wstring& key) const {
  const size_t end = sectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    const std::wstring& line = lines_[i];
    // Only lines with '=' can be keys, and a line that starts with ';' or '#' after trimming is a
    // comment even when it holds '='.
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) continue;
    const std::wstring t(asn::trimmed(line));
    if (!t.empty() && (t[0] == L';' || t[0] == L'#')) continue;
    // The key is the text before the first '=': "Name = a=b" has the key "Name".
    if (equalNoCase(asn::trimmed(line.substr(0, eq)), key)) return i;
  }
  return std::wstring::npos;
}

std::wstring IniFile::readString(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& fallback) const {
  const size_t header = findSection(section);
  if (header == std::wstring::npos) return fallback;
  const size_t line = findKey(header, key);
  if (line == std::wstring::npos) return fallback;
  const std::wstring& text = lines_[line];
  // The value is everything after the first '=', trimmed: "Name = a=b" reads as "a=b".
  return std::wstring(asn::trimmed(text.substr(text.find(L'=') + 1)));
}

void IniFile::writeString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  size_t header = findSection(section);
  if (header == std::wstring::npos) {
    // A new section goes at the end, after a blank line unless the file is empty or already ends
    // in a blank one.
    if (!lines_.empty() && !asn::trimmed(lines_.back()).empty()) lines_.push_back(L"");
    lines_.push_back(L"[" + section + L"]");
    header = lines_.size() - 1;
  }
  const size_t line = findKey(header, key);
  if (line != std::wstring::npos) {
    // The whole line is rewritten with the caller's spelling of the key; spaces around '=' and the
    // old key's case are lost.
    lines_[line] = key + L"=" + value;
    return;
  }
  // After the section's last non-blank line, so blank separators stay between sections.
  size_t insertAt = sectionEnd(header);
  while (insertAt > header + 1 && asn::trimmed(lines_[insertAt - 1]).empty()) --insertAt;
  // Example: header at 3, then "a=1", "", "[Next]": sectionEnd is 6, the loop backs off to 5, and
  // "b=2" goes in at 5, before the blank line.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), key + L"=" + value);
}

std::wstring IniFile::text() const {
  std::wstring out;
  // Every line, the last included, ends in CRLF.
  for (const std::wstring& line : lines_) out += line + L"\r\n";
  return out;
}

void IniFile::save() const {
  const std::wstring content = text();
  // Plain ASCII stays plain (any reader takes it); other text is UTF-8 with a mark.
  std::string bytes = isAscii(content) ? std::string() : std::string("\xEF\xBB\xBF");
  bytes += narrow(content);

  // The temporary file is the settings path with ".tmp" appended, for example "settings.ini.tmp".
  std::filesystem::path temp = path_;
  temp += L".tmp";
  platform::WriteFileReplacing(path_.wstring(), temp.wstring(),
                               {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace ui
