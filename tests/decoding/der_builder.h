/*
 * Helpers that build DER byte vectors for the tests. tlv puts a tag and a shortest-form definite
 * length in front of a content, and cat joins parts in the order given. seq, set, oid, str and nul
 * are built from these two, so every vector they return has definite lengths only, the form a DER
 * reader takes.
 */
#pragma once
// Builds DER for the tests: tlv(tag, content), with lengths in the shortest form.

#include <initializer_list>
#include <string>
#include <string_view>

#include "decoding/der_reader.h"

namespace asn::testing {

// Below 0x80 the length is one byte. From 0x80 on, the length is written big-endian with no
// leading zero bytes, behind a byte of 0x80 plus their count: 200 gives 81 C8 and 300 gives 82 01
// 2C.
inline Bytes tlv(uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const size_t n = content.size();
  if (n < 0x80) {
    out.push_back(static_cast<uint8_t>(n));
  } else {
    Bytes length;
    // Each pass puts the lowest remaining byte at the front and shifts it away, so 300 gives 2C
    // first and then 01 ahead of it.
    for (size_t v = n; v != 0; v >>= 8) length.insert(length.begin(), static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(0x80 | length.size()));
    out.insert(out.end(), length.begin(), length.end());
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes seq(std::initializer_list<Bytes> parts) { return tlv(kTagSequence, cat(parts)); }
inline Bytes set(std::initializer_list<Bytes> parts) { return tlv(kTagSet, cat(parts)); }
// The content comes from oidToContent, so the test names an identifier in dotted form and gets the
// whole encoded element, tag and length included.
inline Bytes oid(const std::string& dotted) { return tlv(kTagOid, oidToContent(dotted)); }
inline Bytes ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline Bytes str(uint8_t tag, std::string_view text) { return tlv(tag, ascii(text)); }
inline Bytes nul() { return {kTagNull, 0x00}; }

}  // namespace asn::testing
