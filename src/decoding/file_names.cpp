/*
 * Splits a path at its last backslash or slash, the one search shared by all three functions.
 */
#include "decoding/file_names.h"

namespace asn {

namespace {

size_t lastSeparator(std::wstring_view path) { return path.find_last_of(L"\\/"); }

}  // namespace

std::wstring folderOf(std::wstring_view path) {
  const size_t slash = lastSeparator(path);
  return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash + 1));
}

std::wstring nameWithoutFolder(std::wstring_view path) {
  const size_t slash = lastSeparator(path);
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

size_t extensionDot(std::wstring_view path) {
  const size_t slash = lastSeparator(path);
  const size_t dot = path.find_last_of(L'.');
  // A dot before the last separator belongs to a folder, so for "C:\a.b\file" the result is npos.
  if (dot == std::wstring_view::npos || (slash != std::wstring_view::npos && dot < slash)) return std::wstring::npos;
  return dot;
}

}  // namespace asn
