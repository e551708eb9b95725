#pragma once
// The layout of the platform's multi-line formatter, which the program's own
// decoders follow where the platform has no text: nested parts indented five
// blanks a level, repeated parts headed "[1]Name", "[2]Name".

#include <string>
#include <string_view>

#include "decoding/text_convert.h"

namespace asn {

inline constexpr std::u16string_view kFormatterIndent = u"     ";

inline Text IndexedHeading(size_t index, std::u16string_view heading) {
  return u"[" + AsciiToText(std::to_string(index)) + u"]" + Text(heading);
}

}  // namespace asn
