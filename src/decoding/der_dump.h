#pragma once
// The generic value decoder: walks any DER value and prints it as indented
// lines. Each walk level pairs an OBJECT IDENTIFIER with the one value after it
// ("oid=value") when they are the level's only primitives before the next
// nested element or its end.

#include <vector>

#include "decoding/platform_services.h"

namespace asn {

struct DumpLine {
  Text text;
  int depth = 0;
};
using DumpLines = std::vector<DumpLine>;

// Text of one primitive element; isHex tells whether it fell back to hex.
Text FormatPrimitive(uint8_t tag, ByteView content, bool& isHex);
// Plain characters (as such, or as UTF-16 of either byte order), else hex.
Text FormatRawValue(ByteView content, bool& isHex);
// Appends the lines of a value's elements; DerError for a read beyond the data
// or nesting beyond kMaxDepth. isHex ends as the last primitive element left it.
void WalkDer(ByteView bytes, DumpLines& lines, bool& isHex, int depth);
// The indented text of a whole value, or its hex when it cannot be walked.
Text DumpDer(ByteView value, bool& isHex);

}  // namespace asn
