#include "decoding/integer_format.h"

#include "decoding/binary_to_decimal.h"
#include "decoding/text_convert.h"

namespace asn {

Text FormatInteger(ByteView bigEndian) {
  if (bigEndian.empty()) return u"0";
  const bool negative = bigEndian[0] > 0x7F;
  if (!negative) return AsciiToText(BinaryToDecimal(bigEndian));
  // The magnitude of a negative value is its complement plus one; the first
  // complemented byte is below 0x80, so the increment cannot overflow.
  Bytes magnitude(bigEndian.begin(), bigEndian.end());
  for (uint8_t& b : magnitude) b = static_cast<uint8_t>(~b);
  for (size_t i = magnitude.size(); i-- > 0;) {
    if (++magnitude[i] != 0) break;
  }
  return u"-" + AsciiToText(BinaryToDecimal(magnitude));
}

Text FormatLittleEndianInteger(ByteView littleEndian) {
  if (littleEndian.empty()) return {};
  const Bytes bigEndian(littleEndian.rbegin(), littleEndian.rend());
  return FormatInteger(bigEndian);
}

Text FormatBoolean(uint8_t byte) { return byte != 0 ? u"True" : u"False"; }

}  // namespace asn
