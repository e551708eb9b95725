#pragma once
// A revocation list past the size whose thumbprints are computed at once,
// made from a small one without a large fixture: its signature value grown to
// the given size.

#include <cstdint>
#include <vector>

#include "decoding/der_reader.h"

namespace testing_support {

inline void appendLongHeader(std::vector<uint8_t>& out, uint8_t tag, size_t length) {
  out.push_back(tag);
  out.push_back(0x83);  // lengths here stay below 16 MB
  out.push_back(static_cast<uint8_t>(length >> 16));
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.push_back(static_cast<uint8_t>(length));
}

// The list with a signature value of size bytes; fill varies the bytes, so
// that two lists made from one fixture differ.
inline std::vector<uint8_t> withLongSignature(const std::vector<uint8_t>& der, size_t size, uint8_t fill = 7) {
  asn::DerReader outer(der);
  asn::DerReader list = outer.readSequence();
  const asn::Element tbs = list.read();
  const asn::Element algorithm = list.read();
  std::vector<uint8_t> body(tbs.whole.begin(), tbs.whole.end());
  body.insert(body.end(), algorithm.whole.begin(), algorithm.whole.end());
  appendLongHeader(body, asn::kTagBitString, size + 1);
  body.push_back(0);
  for (size_t i = 0; i < size; ++i) body.push_back(static_cast<uint8_t>(i * fill));
  std::vector<uint8_t> out;
  appendLongHeader(out, asn::kTagSequence, body.size());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace testing_support
