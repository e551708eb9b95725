#include "decoding/hex_format.h"

#include <array>

namespace asn {

namespace {

// The two digits of every byte value, so that the loop does one lookup per byte.
struct DigitPairs {
  std::array<std::array<char16_t, 2>, 256> pairs;
  constexpr DigitPairs() : pairs() {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) pairs[b] = {kDigits[b >> 4], kDigits[b & 0x0F]};
  }
};
constexpr DigitPairs kDigitPairs;

}  // namespace

Text FormatHex(ByteView bytes, bool reversed) {
  if (bytes.empty()) return {};
  const size_t n = bytes.size();
  Text out(n * 3 - 1, u' ');
  char16_t* p = out.data();
  for (size_t i = 0; i < n; ++i, p += 3) {
    const auto& pair = kDigitPairs.pairs[bytes[reversed ? n - 1 - i : i]];
    p[0] = pair[0];
    p[1] = pair[1];
  }
  return out;
}

}  // namespace asn
