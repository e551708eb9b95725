/*
 * Tests decoding an RFC 3161 time-stamp token into the local time, the TSA name and the
 * signing-certificate hash. token() builds a CMS SignedData by hand: the TSTInfo sits in an OCTET
 * STRING in the encapsulated content, followed by one certificate and one signer whose signed
 * attributes carry the signing-certificate hash. The fixture installs the fake platform, whose
 * zone adds one hour, so 12:00 UTC shows as 13:00. The tests vary the genTime text, whether the
 * TSA name is present and how it is encoded, and they also cut the token at every length.
 */
#include <gtest/gtest.h>

#include "decoding/hex_format.h"
#include "decoding/time_stamp_token.h"
#include "decoding/der_builder.h"
#include "decoding/fake_platform.h"

using namespace asn;
using namespace asn::testing;

namespace {

class TimeStampTest : public WithFakePlatform {};

// An explicit tag wraps the whole inner encoding, its tag and length included.
Bytes explicitTag(unsigned number, const Bytes& inner) { return tlv(contextTag(number), inner); }

Bytes commonName(const Bytes& value) { return seq({set({seq({oid("2.5.4.3"), value})})}); }

const Bytes kCertHash = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                         0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05};

// A token laid out as a time-stamp authority writes one: signed data whose
// encapsulated content is the TSTInfo, then a certificate and a signer whose
// signing-certificate attribute holds kCertHash.
Bytes token(const std::string& genTime, const Bytes* tsaName) {
  const Bytes sha256 = seq({oid("2.16.840.1.101.3.4.2.1"), nul()});
  const Bytes imprint = seq({sha256, tlv(kTagOctetString, Bytes(32, 0xAA))});
  Bytes tstFields = cat({tlv(kTagInteger, {0x01}), oid("1.2.3.4.1"), imprint, tlv(kTagInteger, {0x12, 0x34}),
                         str(kTagGeneralizedTime, genTime)});
  // The optional tsa field comes last in the TSTInfo: [0] around a GeneralName whose [4] choice is
  // a directoryName holding one CN.
  if (tsaName) tstFields = cat({tstFields, explicitTag(0, explicitTag(4, commonName(*tsaName)))});
  const Bytes encapsulated = seq({oid("1.2.840.113549.1.9.16.1.4"), explicitTag(0, tlv(kTagOctetString, tlv(kTagSequence, tstFields)))});
  const Bytes certificate = seq({seq({tlv(kTagInteger, {0x05}), commonName(str(kTagUtf8String, "Certificate CN")),
                                      str(kTagGeneralizedTime, "20300101000000Z")})});
  // SigningCertificate, then its certs sequence, then one ESSCertID whose first field is the
  // certificate hash in an OCTET STRING.
  const Bytes signingCertificate = seq({oid("1.2.840.113549.1.9.16.2.12"), set({seq({seq({seq({tlv(kTagOctetString, kCertHash)})})})})});
  const Bytes signer = seq({tlv(kTagInteger, {0x01}), sha256,
                            tlv(contextTag(0), cat({seq({oid("1.2.840.113549.1.9.3"), set({oid("1.2.840.113549.1.9.16.1.4")})}),
                                                   signingCertificate}))});
  const Bytes signedData = seq({tlv(kTagInteger, {0x03}), set({sha256}), encapsulated, explicitTag(0, certificate), set({signer})});
  return seq({oid("1.2.840.113549.1.7.2"), explicitTag(0, signedData)});
}

}  // namespace

TEST_F(TimeStampTest, GenTimeForms) {
  const Bytes name = str(kTagUtf8String, "Test TSA");
  const struct {
    std::string genTime;
    Text local;  // the fake zone is one hour east of UTC
  } cases[] = {
      {"20240131120000Z", u"31.01.2024 13:00:00"},
      {"20240131120000.5Z", u"31.01.2024 13:00:00"},  // fewer than three digits: ignored
      {"20240131120000.123Z", u"31.01.2024 13:00:00.123"},
      {"20240231120000Z", u""},                        // no such date: no time
      {"2024013112000xZ", u""},
  };
  for (const auto& c : cases) {
    const TimeStampInfo info = DecodeTimeStampToken(token(c.genTime, &name), NameEncoding::Utf8);
    EXPECT_EQ(info.time, c.local) << c.genTime;
    EXPECT_EQ(info.name, u"Test TSA") << c.genTime;
    // When the TSTInfo names the TSA, the decoder leaves the hash empty.
    EXPECT_EQ(info.certificateHash, u"") << c.genTime;
  }
}

TEST_F(TimeStampTest, WithoutTsaNameTheCertificateHash) {
  const TimeStampInfo info = DecodeTimeStampToken(token("20240131120000Z", nullptr), NameEncoding::Utf8);
  EXPECT_EQ(info.time, u"31.01.2024 13:00:00");
  // The certificate carries its own CN, and the decoder does not take it as the TSA name.
  EXPECT_EQ(info.name, u"");  // the certificate's CN lies outside the TSTInfo
  EXPECT_EQ(info.certificateHash, FormatHex(kCertHash));
}

TEST_F(TimeStampTest, NameEncoding) {
  const Bytes name = tlv(kTagUtf8String, {'Z', 0xC3, 0x84});
  EXPECT_EQ(DecodeTimeStampToken(token("20240131120000Z", &name), NameEncoding::Utf8).name, u"Z\u00C4");
  // With Ansi the bytes pass through the code page, Latin-1 here, so C3 84 becomes two characters
  // instead of one.
  EXPECT_EQ(DecodeTimeStampToken(token("20240131120000Z", &name), NameEncoding::Ansi).name, u"Z\u00C3\u0084");
}

TEST_F(TimeStampTest, CutTokensStayWithinTheirBytes) {
  const Bytes whole = token("20240131120000.123Z", nullptr);
  // Every prefix of a valid token, from zero bytes up to one byte short, must decode without
  // reading past its end, and none of them yields a name.
  for (size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const TimeStampInfo info = DecodeTimeStampToken(cut, NameEncoding::Utf8);
    EXPECT_EQ(info.name, u"");
  }
  EXPECT_EQ(DecodeTimeStampToken(Bytes{}, NameEncoding::Utf8).time, u"");
}
