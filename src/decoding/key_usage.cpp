/*
 * Decodes a key usage BIT STRING into the names of the bits set and the platform-style text: the
 * names joined, then the bytes in lower-case hex.
 */
#include "decoding/key_usage.h"

#include <iterator>

#include "decoding/der_reader.h"
#include "decoding/text_convert.h"

namespace asn {

KeyUsageText FormatKeyUsage(ByteView value) {
  // The CRL signing bit serves off-line and on-line lists alike, and the
  // platform names it both ways.
  static constexpr const char16_t* kBits[] = {
      u"Digital Signature",   u"Non-Repudiation", u"Key Encipherment",
      u"Data Encipherment",   u"Key Agreement",   u"Certificate Signing",
      u"Off-line CRL Signing, CRL Signing",       u"Encipher Only",
      u"Decipher Only",
  };
  DerReader reader(value);
  unsigned unused = 0;
  const ByteView bits = reader.readBitString(&unused);
  reader.expectEnd();
  KeyUsageText usage;
  // Bit 0 is the top bit of the first byte, so byte a0 sets bits 0 and 2 (Digital Signature, Key
  // Encipherment). Bits past the nine named ones are ignored.
  for (size_t bit = 0; bit < bits.size() * 8 && bit < std::size(kBits); ++bit)
    if ((bits[bit / 8] & (0x80 >> (bit % 8))) != 0) usage.names.push_back(kBits[bit]);
  // Lower-case digits, unlike HexDigits, to match the platform's "(a0)".
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  Text hex;
  for (uint8_t byte : bits) {
    if (!hex.empty()) hex += u' ';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  usage.text = usage.names.empty() ? Text(u"None") : Join(usage.names, u", ");
  // An empty bit string still ends in "(00)", and with no bits set the text is "None (00)".
  usage.text += u" (" + (hex.empty() ? Text(u"00") : hex) + u")";
  return usage;
}

}  // namespace asn
