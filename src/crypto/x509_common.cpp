/*
 * Holds the shared X.509 decoding steps. readAlgorithm, readExtensions and readAttributes pull DER
 * structures through asn::DerReader into raw-byte records, and readSignedEnvelope splits a signed
 * structure into its signed part, algorithm and signature. parseTime turns UTCTime or
 * GeneralizedTime text into a UTC CivilTime: a fast path handles the common 13-character UTCTime,
 * while the general path adds seconds, fractions and zone offsets. integerValue and
 * octetStringValue unwrap small DER values, and fail raises FormatError for each refusal.
 */
#include "crypto/x509_common.h"

#include <string_view>

#include "decoding/time_parse.h"

namespace crypto {

using asn::DerReader;

void fail(const char* what) { throw FormatError(what); }

AlgorithmIdentifier readAlgorithm(DerReader& reader) {
  DerReader seq = reader.readSequence();
  AlgorithmIdentifier algorithm;
  algorithm.oid = seq.readOid();
  // Keeps the whole parameters element, tag included; expectEnd then refuses a second element
  // after it.
  if (!seq.empty()) algorithm.parameters = toBytes(seq.read().whole);
  seq.expectEnd();
  return algorithm;
}

SignedEnvelope readSignedEnvelope(ByteView der) {
  SignedEnvelope envelope;
  asn::DerReader outer(der);
  // expectEnd makes the SEQUENCE fill the bytes exactly, so trailing data is refused.
  envelope.whole = outer.read(asn::kTagSequence);
  outer.expectEnd();
  asn::DerReader seq = envelope.whole.reader();
  envelope.signedPart = seq.read(asn::kTagSequence);
  envelope.algorithm = readAlgorithm(seq);
  envelope.signature = seq.readBitString();
  seq.expectEnd();
  return envelope;
}

std::vector<Extension> readExtensions(DerReader& reader) {
  std::vector<Extension> extensions;
  DerReader list = reader.readSequence();
  while (!list.empty()) {
    DerReader item = list.readSequence();
    Extension extension;
    extension.oid = item.readOid();
    // critical is read only when a BOOLEAN is present, and otherwise stays false.
    if (item.nextIs(asn::kTagBoolean)) extension.critical = item.readBoolean();
    extension.value = item.readOctetString();
    item.expectEnd();
    extensions.push_back(std::move(extension));
  }
  return extensions;
}

std::vector<Attribute> readAttributes(DerReader content) {
  std::vector<Attribute> attributes;
  while (!content.empty()) {
    DerReader item = content.readSequence();
    Attribute attribute;
    attribute.oid = item.readOid();
    DerReader values = item.readSet();
    while (!values.empty()) attribute.values.push_back(toBytes(values.readOpenType().whole));
    item.expectEnd();
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

bool isTimeTag(uint8_t tag) { return tag == asn::kTagUtcTime || tag == asn::kTagGeneralizedTime; }

namespace {

int digits(ByteView text, size_t pos, size_t count) {
  if (pos + count > text.size()) fail("time too short");
  const auto value =
      asn::DecimalField(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), pos, count);
  // Non-digits are refused, with the field read through the shared decimal helper.
  if (!value) fail("time: digit expected");
  return *value;
}

int daysInMonth(int year, int month) { return asn::DaysInMonth(year, month); }

// Moves a time by a number of minutes (a zone offset of at most a day).
void addMinutes(CivilTime& t, int minutes) {
  int total = t.hour * 60 + t.minute + minutes;
  int dayShift = 0;
  while (total < 0) total += 1440, --dayShift;
  while (total >= 1440) total -= 1440, ++dayShift;
  t.hour = total / 60;
  t.minute = total % 60;
  t.day += dayShift;
  if (t.day < 1) {
    // Stepping back from day 1 lands on the last day of the previous month, so 1 March becomes the
    // end of February in that year.
    if (--t.month < 1) t.month = 12, --t.year;
    t.day = daysInMonth(t.year, t.month);
  } else if (t.day > daysInMonth(t.year, t.month)) {
    t.day = 1;
    if (++t.month > 12) t.month = 1, ++t.year;
  }
}

void checkRange(const CivilTime& t) {
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 60)
    fail("time out of range");
}

// Two decimal digits at pos (the caller has checked that they are there).
bool twoDigits(ByteView text, size_t pos, int& value) {
  // The unsigned subtraction wraps characters below '0' to huge values, so a single <= 9 test
  // rejects non-digits on both sides.
  const unsigned high = text[pos] - 0x30u, low = text[pos + 1] - 0x30u;
  value = static_cast<int>(high * 10 + low);
  return high <= 9 && low <= 9;
}

}  // namespace

CivilTime parseTime(uint8_t tag, ByteView text) {
  // The usual UTCTime, YYMMDDHHMMSSZ, in one go: a revocation list has a
  // million of them. Anything else takes the general path below.
  if (tag == asn::kTagUtcTime && text.size() == 13 && text[12] == 'Z') {
    int field[6];
    bool digitsOnly = true;
    for (size_t i = 0; i < 6; ++i) digitsOnly &= twoDigits(text, 2 * i, field[i]);
    if (digitsOnly) {
      // Two-digit years below 50 fall in the 2000s and the rest in the 1900s: 49 gives 2049 and 50
      // gives 1950.
      CivilTime t{field[0] < 50 ? 2000 + field[0] : 1900 + field[0], field[1], field[2], field[3], field[4], field[5], 0};
      checkRange(t);
      if (t.second == 60) t.second = 59;
      return t;
    }
  }
  CivilTime t;
  size_t pos = 0;
  if (tag == asn::kTagUtcTime) {
    const int yy = digits(text, 0, 2);
    t.year = yy < 50 ? 2000 + yy : 1900 + yy;
    pos = 2;
  } else if (tag == asn::kTagGeneralizedTime) {
    t.year = digits(text, 0, 4);
    pos = 4;
  } else {
    fail("time expected");
  }
  t.month = digits(text, pos, 2);
  t.day = digits(text, pos + 2, 2);
  t.hour = digits(text, pos + 4, 2);
  t.minute = digits(text, pos + 6, 2);
  pos += 8;
  // Seconds are optional in the general path and are read only when a digit follows the minutes.
  if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    t.second = digits(text, pos, 2);
    pos += 2;
  }
  if (tag == asn::kTagGeneralizedTime && pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    ++pos;
    int scale = 100;
    bool any = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Fraction digits become milliseconds as scale goes 100, 10, 1, 0. For example, ".5" gives
      // 500, and ".1234" gives 123 because the fourth digit is multiplied by 0.
      t.millisecond += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      any = true;
    }
    if (!any) fail("time: empty fraction");
  }
  checkRange(t);
  if (t.second == 60) t.second = 59;  // a leap second cannot be represented downstream
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos] == '+' ? 1 : -1;
    const int hours = digits(text, pos + 1, 2);
    const int minutes = digits(text, pos + 3, 2);
    if (hours > 23 || minutes > 59) fail("time: bad offset");
    // Subtracting the offset converts to UTC, so 10:00+02:00 becomes 08:00.
    addMinutes(t, -sign * (hours * 60 + minutes));
    pos += 5;
  }
  // A GeneralizedTime without a zone is local time of somewhere unknown; taken as UTC.
  if (pos != text.size()) fail("time: trailing characters");
  return t;
}

CivilTime readTime(DerReader& reader) {
  // rest is captured before the read so the error can be placed within the bytes as they stood at
  // this element.
  const ByteView rest = reader.rest();
  const asn::Element element = reader.read();
  try {
    return parseTime(element.tag, element.content);
  } catch (asn::DerError& error) {
    // A time that does not read is refused at its element.
    error.setPlace(element.whole.data(), rest);
    throw;
  }
}

uint64_t integerValue(ByteView content) {
  if (content.empty() || (content[0] & 0x80)) fail("non-negative INTEGER expected");
  size_t start = 0;
  while (start + 1 < content.size() && content[start] == 0) ++start;
  if (content.size() - start > 8) fail("INTEGER too large");
  uint64_t value = 0;
  for (size_t i = start; i < content.size(); ++i) value = (value << 8) | content[i];
  return value;
}

Bytes octetStringValue(ByteView der) {
  DerReader reader(der);
  Bytes value = reader.readOctetString();
  reader.expectEnd();
  return value;
}

}  // namespace crypto
