#pragma once
// The decoding core speaks UTF-16 as char16_t; the documents and Win32 as
// wchar_t. A std::wstring here holds UTF-16 code units, one per element, on
// every platform: 16-bit wchar_t on Windows, a wider one natively, where the
// tests and the fuzz targets run the same code.

#include <string>

#include "decoding/hex_format.h"
#include "decoding/platform_services.h"

namespace zentrova {

inline std::wstring toWide(const asn::Text& text) { return std::wstring(text.begin(), text.end()); }
// asn::FormatHex's text made as a std::wstring in place (no UTF-16 copy).
inline std::wstring HexText(asn::ByteView bytes, bool reversed = false) {
  return asn::FormatHexAs<std::wstring>(bytes, reversed);
}

inline asn::Text toText(const std::wstring& text) {
  asn::Text out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(static_cast<char16_t>(c));
  return out;
}

}  // namespace zentrova
