#pragma once
// The decoding core speaks UTF-16 as char16_t; the viewer and Win32 as wchar_t,
// which is 16 bits wide on Windows.

#include <string>

#include "decoding/platform_services.h"

namespace zentrova {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected");

inline std::wstring toWide(const asn::Text& text) { return std::wstring(text.begin(), text.end()); }
inline asn::Text toText(const std::wstring& text) { return asn::Text(text.begin(), text.end()); }

}  // namespace zentrova
