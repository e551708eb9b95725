/*
 * Tells whether a file name's last extension is an item of a ";"-separated setting, with ASCII
 * letters compared without case, and cuts that extension off a name. IsListedSignExt splits the
 * setting itself, trimming each item and removing its dots before comparing.
 */
#include "documents/sign_exts.h"

#include <algorithm>

#include "decoding/file_names.h"
#include "decoding/trim.h"

namespace zentrova {

namespace {

wchar_t foldCase(wchar_t c) {
  // Extensions are compared as the file system compares names: ASCII letters
  // fold; others must match as they stand.
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Lengths are compared first because this std::equal reads b only as far as a's length.
bool sameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return foldCase(x) == foldCase(y); });
}


}  // namespace

bool IsListedSignExt(const std::wstring& fileName, const std::wstring& signExts) {
  const size_t dot = asn::extensionDot(fileName);
  if (dot == std::wstring::npos) return false;
  std::wstring extension = fileName.substr(dot);
  // Dots are removed from the extension as from each item, so both compare bare.
  std::erase(extension, L'.');
  if (extension.empty()) return false;
  size_t start = 0;
  // An empty setting or a trailing ";" yields one last empty item; it never matches, because an
  // empty extension has already returned false.
  while (start <= signExts.size()) {
    size_t end = signExts.find(L';', start);
    if (end == std::wstring::npos) end = signExts.size();
    std::wstring item(asn::trimmed(signExts.substr(start, end - start)));
    std::erase(item, L'.');  // ".sig" in the setting means "sig"
    // With "sig;p7s" and "a.P7S": "sig" has the right length but other letters, while "p7s" folds
    // to "P7S" and matches.
    if (sameIgnoringCase(item, extension)) return true;
    start = end + 1;
  }
  return false;
}

std::optional<std::wstring> WithoutLastExtension(const std::wstring& fileName) {
  const size_t dot = asn::extensionDot(fileName);
  if (dot == std::wstring::npos) return std::nullopt;
  // Everything before the position extensionDot returns, so the dot there goes with the extension.
  return fileName.substr(0, dot);
}

}  // namespace zentrova
