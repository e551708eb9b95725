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
Text AsciiToText(std::string_view ascii);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. The one encoder.
std::string TextToUtf8(std::u16string_view text);

// Drops blanks and line breaks (every character up to U+0020) at the end.
Text TrimRight(Text text);
// Drops them at both ends.
Text Trim(const Text& text);

Text Join(const std::vector<Text>& parts, std::u16string_view separator);

}  // namespace asn
