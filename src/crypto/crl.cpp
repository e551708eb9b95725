#include "crypto/crl.h"

#include "crypto/crl_entries.h"

namespace crypto {

using asn::DerReader;

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// Takes 64 bits so that a 32-bit build, whose sizes never are, compiles it
// without a warning.
bool beyond32Bits(uint64_t size) { return size > 0xFFFFFFFFull; }

// Parses the list standing alone in bytes; entry positions are relative to
// bytes.data(), which becomes Crl::der.
Crl parseView(ByteView bytes) {
  // Positions are 32-bit: a list of 4 GB is not a list this program opens.
  if (beyond32Bits(bytes.size())) fail("CRL too large");
  Crl crl;
  const SignedEnvelope envelope = readSignedEnvelope(bytes);
  DerReader tbs = envelope.signedPart.reader();
  crl.signature = toBytes(envelope.signature);

  crl.version = 0;
  if (tbs.nextIs(asn::kTagInteger)) {
    try {
      crl.version = integerValue(tbs.readIntegerBytes());
    } catch (const FormatError&) {
      crl.version.reset();
    }
  }
  crl.signatureAlgorithm = readAlgorithm(tbs);
  crl.issuer = toBytes(tbs.read(asn::kTagSequence).whole);
  crl.thisUpdate = readTime(tbs);
  if (!tbs.empty() && isTimeTag(tbs.peekTag())) crl.nextUpdate = readTime(tbs);
  if (tbs.nextIs(asn::kTagSequence)) crl.entries = readCrlEntries(bytes, tbs.read(asn::kTagSequence));
  if (auto extensions = tbs.readOptional(asn::contextTag(0))) {
    DerReader inner = extensions->reader();
    crl.extensions = readExtensions(inner);
    inner.expectEnd();
  }
  tbs.expectEnd();
  return crl;
}

}  // namespace

PackedTime packTime(const CivilTime& t) {
  const int64_t days = daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + t.second * 1000 + t.millisecond;
}

CivilTime unpackTime(PackedTime time) {
  constexpr int64_t kDay = 86400000;
  int64_t days = time / kDay;
  int64_t rest = time % kDay;
  if (rest < 0) rest += kDay, --days;
  CivilTime t;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

Crl parseCrl(ByteView der) {
  Crl crl = parseView(der);
  crl.der = toBytes(der);
  return crl;
}

Crl parseCrl(Bytes&& der) {
  Crl crl = parseView(der);
  crl.der = std::move(der);  // the buffer moves with its bytes: the positions stay right
  return crl;
}

}  // namespace crypto
