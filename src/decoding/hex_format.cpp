#include "decoding/hex_format.h"

namespace asn {

Text FormatHex(ByteView bytes, bool reversed) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  if (bytes.empty()) return {};
  Text out(bytes.size() * 3 - 1, u' ');
  char16_t* p = out.data();
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = bytes[reversed ? n - 1 - i : i];
    p[0] = kDigits[b >> 4];
    p[1] = kDigits[b & 0x0F];
    p += 3;
  }
  return out;
}

}  // namespace asn
