#include "decoding/hex_format.h"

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

const std::array<char16_t, 2>& HexDigits(uint8_t byte) { return kDigitPairs.pairs[byte]; }

}  // namespace asn
