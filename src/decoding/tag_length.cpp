/*
 * Reads single DER headers leniently at a position, and tests whether an OCTET STRING wraps
 * exactly one whole element.
 */
#include "decoding/tag_length.h"

namespace asn {

TagLength ReadTagLength(ByteView bytes, size_t position) {
  if (position > bytes.size()) throw DerError("DER: element expected", DerErrorKind::ShortData);
  DerReader reader(bytes.subspan(position), Encoding::Lenient);
  const Element element = reader.read();
  TagLength found;
  found.tag = element.tag;
  found.length = element.content.size();
  // The header's size is the whole length minus the content length: an element at 4 with a
  // two-byte header has its content at 6.
  found.content = position + (element.whole.size() - element.content.size());
  return found;
}

bool IsEncapsulated(uint8_t tag, ByteView content) {
  if (tag != kTagOctetString || content.size() < 5) return false;
  if (content[0] != kTagUtf8String && content[0] != kTagSequence) return false;
  try {
    return ReadTagLength(content, 0).end() == content.size();
  } catch (const DerError&) {
    return false;
  }
}

}  // namespace asn
