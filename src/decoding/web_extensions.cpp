/*
 * Formats two certificate extensions as lines of text. For signed certificate timestamps, the
 * value must be an OCTET STRING whose bytes a bounds-checked TLS cursor reads as a 16-bit-length
 * list of 16-bit-length entries; addTimestamp lays out each entry. A DerError inside the list is
 * caught, and the bytes from the last whole entry on are shown in hex. TLS features are a SEQUENCE
 * of INTEGERs, each named when known.
 */
#include "decoding/web_extensions.h"

#include <string>
#include <vector>

#include "decoding/base64_text.h"
#include "decoding/formatter_layout.h"
#include "decoding/hex_format.h"
#include "decoding/integer_format.h"
#include "decoding/text_convert.h"
#include "decoding/time_format.h"

namespace asn {

namespace {

// The number of days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569;  // 01.01.1970 as a date-time
constexpr uint64_t kMsPerDay = 86400000;

// A cursor over TLS presentation-language bytes (big-endian, length-prefixed
// vectors) that cannot read past its end.
class TlsReader {
 public:
  explicit TlsReader(ByteView bytes) : bytes_(bytes) {}
  bool empty() const { return pos_ == bytes_.size(); }
  size_t position() const { return pos_; }

  // Big-endian: bytes 0x01 0x02 give 258. It is called only with sizes 1, 2 and 8, which fit in 64
  // bits.
  uint64_t number(size_t size) {
    const ByteView digits = take(size);
    uint64_t value = 0;
    for (uint8_t digit : digits) value = value << 8 | digit;
    return value;
  }
  ByteView take(size_t size) {
    // Checked against the bytes left, so a huge size cannot overflow pos_ + size.
    if (size > bytes_.size() - pos_) throw DerError("TLS data cut short", DerErrorKind::ShortData);
    const ByteView taken = bytes_.subspan(pos_, size);
    pos_ += size;
    return taken;
  }
  // opaque<0..2^16-1>
  ByteView vector16() { return take(static_cast<size_t>(number(2))); }

 private:
  ByteView bytes_;
  size_t pos_ = 0;
};

// value indexes names only when it is below count. Example: 4 with the four signature names gives
// "Unknown (4)".
Text numbered(const char16_t* const names[], size_t count, uint64_t value) {
  const Text number = AsciiToText(std::to_string(value));
  return value < count ? Text(names[value]) + u" (" + number + u")" : u"Unknown (" + number + u")";
}

Text utcTimeFromUnixMs(uint64_t ms) {
  const uint64_t days = ms / kMsPerDay;
  const uint64_t msOfDay = ms % kMsPerDay;
  // Out of the date range of the patterns (after the year 9999): the number.
  if (days > 2932896) return AsciiToText(std::to_string(ms)) + u" ms";
  // Only the date goes through the double. The time of day comes from integer milliseconds, so it
  // stays exact.
  CivilTime time = FromDateTime(kUnixEpochDays + static_cast<double>(days));
  time.hour = static_cast<int>(msOfDay / 3600000);
  time.minute = static_cast<int>(msOfDay / 60000 % 60);
  time.second = static_cast<int>(msOfDay / 1000 % 60);
  time.millisecond = static_cast<int>(msOfDay % 1000);
  return FormatDateTimeMs(time) + u" UTC";
}

void addTimestamp(ByteView sct, int number, std::vector<Text>& lines) {
  static constexpr const char16_t* kHashes[] = {u"None", u"MD5", u"SHA-1", u"SHA-224", u"SHA-256", u"SHA-384", u"SHA-512"};
  static constexpr const char16_t* kSignatures[] = {u"Anonymous", u"RSA", u"DSA", u"ECDSA"};
  TlsReader reader(sct);
  std::vector<Text> fields;
  const uint64_t version = reader.number(1);
  // Only version 0 is laid out. Any other version throws, which ends decoding of the list.
  if (version != 0) throw DerError("unknown timestamp version", DerErrorKind::BadValue);
  fields.push_back(u"Version=v1 (0)");
  // The log ID is a fixed 32 bytes with no length prefix.
  const ByteView logId = reader.take(32);
  fields.push_back(u"Log ID=" + FormatHex(logId));
  fields.push_back(u"Log ID (Base64)=" + AsciiToText(Base64Text(logId)));
  fields.push_back(u"Timestamp=" + utcTimeFromUnixMs(reader.number(8)));
  const ByteView extensions = reader.vector16();
  fields.push_back(u"Extensions=" + (extensions.empty() ? Text(u"none") : FormatHex(extensions)));
  fields.push_back(u"Hash Algorithm=" + numbered(kHashes, std::size(kHashes), reader.number(1)));
  fields.push_back(u"Signature Algorithm=" + numbered(kSignatures, std::size(kSignatures), reader.number(1)));
  fields.push_back(u"Signature=" + FormatHex(reader.vector16()));
  // Fields are gathered first and lines added only once the whole entry has been read, so a
  // malformed entry leaves no partial block.
  if (!reader.empty()) throw DerError("bytes after a timestamp", DerErrorKind::ExtraData);
  lines.push_back(IndexedHeading(static_cast<size_t>(number), u"Signed Certificate Timestamp:"));
  for (Text& field : fields) lines.push_back(Text(kFormatterIndent) + std::move(field));
}

}  // namespace

Text FormatSignedCertificateTimestamps(ByteView value) {
  const Element octets = readSingle(value);
  if (octets.tag != kTagOctetString) throw DerError::unexpectedTag(kTagOctetString, octets.tag);
  std::vector<Text> lines;
  TlsReader list(octets.content);
  // The offset in the octets where hex output starts on error: 0 until the list length is read,
  // then 2, then 2 plus the bytes of each whole entry.
  size_t undecoded = 0;
  try {
    TlsReader timestamps(list.vector16());
    // Extra bytes after the list throw while undecoded is still 0, so the whole content is shown
    // in hex.
    if (!list.empty()) throw DerError("bytes after the list", DerErrorKind::ExtraData);
    undecoded = 2;
    for (int number = 1; !timestamps.empty(); ++number) {
      addTimestamp(timestamps.vector16(), number, lines);
      undecoded = 2 + timestamps.position();
    }
    undecoded = octets.content.size();
  } catch (const DerError&) {
    // Example: first entry 100 bytes, second cut short. After the first, position is 2 + 100, so
    // hex starts at offset 104.
    const ByteView rest = octets.content.subspan(std::min(undecoded, octets.content.size()));
    lines.push_back(u"Undecoded=" + FormatHex(rest));
  }
  return Join(lines, u"\r\n");
}

Text FormatTlsFeature(ByteView value) {
  const Element features = readSingle(value);
  if (features.tag != kTagSequence) throw DerError::unexpectedTag(kTagSequence, features.tag);
  DerReader reader = features.reader();
  std::vector<Text> lines;
  while (!reader.empty()) {
    const ByteView number = reader.readIntegerBytes();
    const Text decimal = FormatInteger(number);
    // The extension types of TLS (RFC 6066, RFC 6961).
    const Text name = decimal == u"5" ? u"status_request" : decimal == u"17" ? u"status_request_v2" : u"Unknown";
    lines.push_back(name + u" (" + decimal + u")");
  }
  return Join(lines, u"\r\n");
}

}  // namespace asn
