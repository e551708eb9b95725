#include "decoding/tag_length.h"

namespace asn {

namespace {

[[noreturn]] void fail(const char* what) { throw DerError(what); }

}  // namespace

TagLength ReadTagLength(ByteView bytes, size_t position) {
  if (position >= bytes.size() || bytes.size() - position < 2) fail("DER: element cut short");
  TagLength element;
  element.tag = bytes[position];
  const uint8_t first = bytes[position + 1];
  size_t pos = position + 2;
  if (first >= 0x80) {
    // Up to 127 length bytes may follow; a value of more than 4 GB is no file
    // this program can hold.
    const unsigned count = first & 0x7F;
    if (count > 4) fail("DER: length field too long");
    if (count > bytes.size() - pos) fail("DER: length field cut short");
    uint64_t length = 0;
    for (unsigned i = 0; i < count; ++i) length = (length << 8) | bytes[pos++];
    element.length = static_cast<size_t>(length);
    if (length > bytes.size() - pos) fail("DER: length beyond the data");
  } else {
    element.length = first;
    if (first > bytes.size() - pos) fail("DER: length beyond the data");
  }
  element.content = pos;
  return element;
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

uint32_t ReadBase128(ByteView bytes, size_t& position) {
  uint64_t value = 0;
  while (true) {
    if (position >= bytes.size()) fail("DER: subidentifier cut short");
    const uint8_t byte = bytes[position++];
    value = (value << 7) | (byte & 0x7F);
    if (value > 0xFFFFFFFFull) fail("DER: subidentifier above 32 bits");
    if ((byte & 0x80) == 0) return static_cast<uint32_t>(value);
  }
}

std::string DecodeOID(ByteView content) {
  if (content.empty()) fail("DER: empty OBJECT IDENTIFIER");
  size_t pos = 0;
  const uint32_t first = ReadBase128(content, pos);
  const uint32_t arc0 = first < 40 ? 0 : first < 80 ? 1 : 2;
  std::string text = std::to_string(arc0);
  text += '.';
  text += std::to_string(first - arc0 * 40);
  while (pos < content.size()) {
    text += '.';
    text += std::to_string(ReadBase128(content, pos));
  }
  return text;
}

}  // namespace asn
