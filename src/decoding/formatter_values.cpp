/*
 * Shared helpers for the program's own extension texts: string elements become escaped text, and
 * parts not decoded further become indented lines of the generic dump.
 */
#include "decoding/formatter_values.h"

#include "decoding/der_dump.h"
#include "decoding/formatter_layout.h"
#include "decoding/text_convert.h"

namespace asn {

Text DisplayStringText(const Element& element) {
  switch (element.tag) {
    case kTagUtf8String: return EscapeControlCharacters(Utf8ToText(element.content));
    case kTagBmpString: return EscapeControlCharacters(Utf16BeToText(element.content));
    case kTagPrintableString:
    case kTagIa5String:
    case 0x1A:  // VisibleString
      return EscapeControlCharacters(Latin1ToText(element.content));
    // The error names UTF8String as the expected tag, although any of the five string tags above
    // is accepted.
    default: throw DerError::unexpectedTag(kTagUtf8String, element.tag);
  }
}

void AppendDumpLines(ByteView encoded, int level, std::vector<Text>& lines) {
  bool isHex = false;
  const Text dump = DumpDer(encoded, isHex);
  size_t start = 0;
  // Splits the dump at CR LF, indents each piece by level and drops empty pieces. start steps past
  // the two-character separator, and the loop ends once start passes the end of the dump.
  while (start <= dump.size()) {
    size_t end = dump.find(u"\r\n", start);
    if (end == Text::npos) end = dump.size();
    Text line;
    for (int i = 0; i < level; ++i) line += kFormatterIndent;
    line += dump.substr(start, end - start);
    if (end > start) lines.push_back(std::move(line));
    start = end + 2;
  }
}

}  // namespace asn
