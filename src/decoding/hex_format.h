#pragma once

#include <array>
#include <cstdint>

#include "decoding/platform_services.h"

namespace asn {

// The two upper-case digits of a byte.
const std::array<char16_t, 2>& HexDigits(uint8_t byte);

// Two upper-case digits per byte, one blank between bytes, written straight
// into a string of any type with code units of 16 bits or more (the documents
// keep theirs as std::wstring): one allocation and no copy, which matters when
// tens of thousands of long values are made in a row. Reversed reads the buffer
// from its last byte: the platform keeps serial numbers least significant byte
// first, and they are shown most significant first.
template <typename String>
String FormatHexAs(ByteView bytes, bool reversed = false) {
  if (bytes.empty()) return {};
  const size_t n = bytes.size();
  String out(n * 3 - 1, u' ');
  auto* p = out.data();
  for (size_t i = 0; i < n; ++i, p += 3) {
    const auto& pair = HexDigits(bytes[reversed ? n - 1 - i : i]);
    p[0] = pair[0];
    p[1] = pair[1];
  }
  return out;
}

inline Text FormatHex(ByteView bytes, bool reversed = false) { return FormatHexAs<Text>(bytes, reversed); }

}  // namespace asn
