#pragma once
// The flat element reader the value decoders walk with: DerReader's lenient
// reading (indefinite lengths read as 0, any tag byte) at a position, every
// read checked against the end of the bytes it is given. A violation is a
// DerError, which the decoders turn into hexadecimal.

#include <string>

#include "decoding/der_reader.h"

namespace asn {

struct TagLength {
  uint8_t tag = 0;      // the first byte, whole
  size_t length = 0;    // content length; 0 for the indefinite form
  size_t content = 0;   // position of the content within the bytes
  size_t end() const { return content + length; }
};

// Reads the element at position within bytes; its content must lie within them.
TagLength ReadTagLength(ByteView bytes, size_t position);
// True for an OCTET STRING whose content is exactly one UTF8String or SEQUENCE.
bool IsEncapsulated(uint8_t tag, ByteView content);
// Dotted text of an OBJECT IDENTIFIER's content (oidFromContent).
inline std::string DecodeOID(ByteView content) { return oidFromContent(content); }

}  // namespace asn
