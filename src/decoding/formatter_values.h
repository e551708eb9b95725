#pragma once
// Values inside the program's own multi-line texts of extensions.

#include <vector>

#include "decoding/der_reader.h"
#include "decoding/platform_services.h"

namespace asn {

// A string element's text (UTF8String, BMPString, PrintableString, IA5String,
// VisibleString); DerError for any other type.
Text DisplayStringText(const Element& element);
// What is not decoded further, as the generic dump shows it, indented to a
// level, one line per dump line.
void AppendDumpLines(ByteView encoded, int level, std::vector<Text>& lines);

}  // namespace asn
