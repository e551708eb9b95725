#pragma once
// Byte strings to UTF-16 display text. Malformed input never fails: a bad
// sequence becomes U+FFFD, as the platform's own converters do.

#include <string>
#include <string_view>
#include <vector>

#include "decoding/platform_services.h"

namespace asn {

Text Utf8ToText(ByteView bytes);
Text Utf16BeToText(ByteView bytes);  // an odd last byte is dropped
Text Utf16LeToText(ByteView bytes);
Text Utf32BeToText(ByteView bytes);  // a ragged tail is dropped
Text Latin1ToText(ByteView bytes);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsUtf8(ByteView bytes);
// The platform's reading of a TeletexString: UTF-8 when the bytes are valid
// UTF-8, else one 8-bit character per byte (Latin-1).
Text TeletexToText(ByteView bytes);
// For texts shown on one line: control characters (C0, DEL, C1) and the line
// and paragraph separators in a visible escaped form: "\r", "\n", "\t",
// "\x1B", "\u2028". Everything else, a backslash included, stays as it is.
Text EscapeControlCharacters(const Text& text);
Text AsciiToText(std::string_view ascii);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. The one encoder.
std::string TextToUtf8(std::u16string_view text);

Text Join(const std::vector<Text>& parts, std::u16string_view separator);

}  // namespace asn
