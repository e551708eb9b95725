#pragma once
// The flat element reader the value decoders walk with. Unlike DerReader it
// accepts what a dump must show (indefinite lengths read as 0, any tag byte),
// but every read is checked against the end of the bytes it is given: a
// violation is a DerError, which the decoders turn into hexadecimal.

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
// One base-128 subidentifier at position (advanced past it), up to 32 bits.
uint32_t ReadBase128(ByteView bytes, size_t& position);
// Dotted text of an OBJECT IDENTIFIER's content.
std::string DecodeOID(ByteView content);

}  // namespace asn
