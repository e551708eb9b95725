#include "documents/sign_exts.h"

#include <algorithm>

namespace zentrova {

namespace {

size_t lastDot(const std::wstring& fileName) {
  const size_t slash = fileName.find_last_of(L"\\/");
  const size_t dot = fileName.find_last_of(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring::npos;
  return dot;
}

wchar_t foldCase(wchar_t c) {
  // Extensions are compared as the file system compares names: ASCII letters
  // fold; others must match as they stand.
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool sameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return foldCase(x) == foldCase(y); });
}

std::wstring trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

bool IsListedSignExt(const std::wstring& fileName, const std::wstring& signExts) {
  const size_t dot = lastDot(fileName);
  if (dot == std::wstring::npos) return false;
  std::wstring extension = fileName.substr(dot);
  std::erase(extension, L'.');
  if (extension.empty()) return false;
  size_t start = 0;
  while (start <= signExts.size()) {
    size_t end = signExts.find(L';', start);
    if (end == std::wstring::npos) end = signExts.size();
    std::wstring item = trimmed(signExts.substr(start, end - start));
    std::erase(item, L'.');  // ".sig" in the setting means "sig"
    if (sameIgnoringCase(item, extension)) return true;
    start = end + 1;
  }
  return false;
}

std::optional<std::wstring> WithoutLastExtension(const std::wstring& fileName) {
  const size_t dot = lastDot(fileName);
  if (dot == std::wstring::npos) return std::nullopt;
  return fileName.substr(0, dot);
}

}  // namespace zentrova
