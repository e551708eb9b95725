// Certificates, CRLs, requests and keys against the fixtures.
#include <gtest/gtest.h>

#include <algorithm>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "crypto/key_length.h"
#include "crypto/keys.h"
#include "crypto/request.h"
#include "crypto/verify.h"
#include "decoding/definite_length.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto_test::fixture;
using crypto_test::fromHex;

// Turns a view into an owned vector. The CRL accessors return views, and this lets them be
// compared with fromHex results through EXPECT_EQ.
asn::Bytes copy(asn::ByteView view) { return asn::Bytes(view.begin(), view.end()); }

// All seven fields are compared, milliseconds included. Each use is wrapped in extra parentheses
// so the commas of a braced CivilTime do not split the EXPECT_TRUE macro argument.
bool operator==(const asn::CivilTime& a, const asn::CivilTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second && a.millisecond == b.millisecond;
}

// The version is kept as its encoded number, so a version 3 certificate reads as 2. The CA fixture
// is parsed as well, so the issuer name can be compared byte for byte with the CA's subject, and
// the CA with itself as self-issued.
TEST(Certificate, DecodesTheFieldsOfAVersion3Certificate) {
  const crypto::Certificate cert = crypto::parseCertificate(fixture("cert_rsa2048.der"));
  EXPECT_EQ(cert.version, 2u);
  EXPECT_EQ(cert.serialNumber, fromHex("1001"));  // the CA took 1000
  EXPECT_EQ(cert.signatureAlgorithm.oid, "1.2.840.113549.1.1.11");
  EXPECT_EQ(cert.signatureAlgorithm.parameters, fromHex("0500"));
  EXPECT_TRUE((cert.notBefore == asn::CivilTime{2000, 1, 1, 0, 0, 0, 0}));
  EXPECT_TRUE((cert.notAfter == asn::CivilTime{2099, 12, 31, 23, 59, 59, 0}));
  EXPECT_EQ(cert.publicKey.algorithm.oid, crypto::kOidRsaEncryption);
  EXPECT_EQ(crypto::publicKeyLength(cert.publicKey), 2048u);
  EXPECT_GT(cert.publicKey.bitLength(), 2048u);  // the whole encoded key, not the modulus
  EXPECT_FALSE(cert.issuerUniqueId || cert.subjectUniqueId);
  // ASSERT rather than EXPECT, so a shorter list stops the test before the indexing below reads
  // past the vector.
  ASSERT_EQ(cert.extensions.size(), 5u);
  EXPECT_EQ(cert.extensions[0].oid, "2.5.29.19");
  EXPECT_FALSE(cert.extensions[0].critical);
  EXPECT_EQ(cert.extensions[1].oid, "2.5.29.15");
  EXPECT_TRUE(cert.extensions[1].critical);
  EXPECT_EQ(cert.subjectKeyIdentifier().size(), 20u);
  const crypto::Certificate ca = crypto::parseCertificate(fixture("ca_rsa2048.der"));
  EXPECT_EQ(cert.issuer, ca.subject);
  EXPECT_EQ(ca.issuer, ca.subject);
}

// The fixture is BER with indefinite lengths. The parser hands out names, key and extensions as
// DER, but der and tbsDer keep the bytes exactly as given.
TEST(Certificate, BerWithIndefiniteLengthsKeepsItsEncodingForHashAndSignature) {
  const asn::Bytes ber = fixture("cert_ber_indefinite_self_signed.der");
  const crypto::Certificate cert = crypto::parseCertificate(ber);
  EXPECT_EQ(cert.version, 2u);
  EXPECT_EQ(cert.serialNumber, fromHex("2005"));
  EXPECT_EQ(cert.signatureAlgorithm.parameters, fromHex("0500"));
  // Names and the key are DER, as the name and key readers take them.
  EXPECT_EQ(cert.issuer, cert.subject);
  // The name's second byte is its length octet. It equals the size minus the two header bytes only
  // for a short-form definite length, so the name was not left in indefinite form.
  EXPECT_EQ(static_cast<size_t>(cert.subject[1]), cert.subject.size() - 2);
  EXPECT_EQ(cert.publicKey.der, fixture("pubkey_rsa2048.der"));
  ASSERT_EQ(cert.extensions.size(), 1u);
  EXPECT_TRUE(cert.extensions[0].critical);
  EXPECT_EQ(cert.extensions[0].value, fromHex("30030101FF"));
  // The encoding stays as given: the platform hashes these bytes and checks
  // the signature over the signed part as it stands in them.
  EXPECT_EQ(cert.der, ber);
  // The signed part still begins with an indefinite-length header.
  EXPECT_EQ(cert.tbsDer[1], 0x80);
  // Hashes the given signed part with the digest of the outer signature algorithm and checks the
  // certificate's own signature over that hash.
  const auto verifies = [&](asn::ByteView signedPart) {
    const auto digest = crypto::signatureDigest(cert.outerSignatureAlgorithm);
    return crypto::verifySignature(cert.publicKey, cert.outerSignatureAlgorithm, digest,
                                   crypto::defaultPrimitives().digest(*digest, signedPart), cert.signature,
                                   crypto::defaultPrimitives());
  };
  EXPECT_TRUE(verifies(cert.tbsDer));
  // The DER copy of the same signed part must fail, which shows the signature covers the BER bytes
  // and tbsDer must not be normalised.
  EXPECT_FALSE(verifies(asn::DefiniteLengthCopy(cert.tbsDer)));

  // The same bytes as DER read alike but for the encoding.
  const crypto::Certificate der = crypto::parseCertificate(asn::DefiniteLengthCopy(ber));
  EXPECT_EQ(der.subject, cert.subject);
  EXPECT_EQ(der.signature, cert.signature);
  EXPECT_NE(der.der, cert.der);
}

TEST(Certificate, ObjectsThatAreNoCertificateStayRefused) {
  // BER that is no certificate, and a certificate with trailing bytes inside
  // its own SEQUENCE, are refused however they are encoded.
  const asn::Bytes signedMessage = fixture("signed_ber_indefinite.p7s");
  // A signed-message file is BER too but not a certificate, so it is refused even though it parses
  // as BER.
  EXPECT_THROW(crypto::parseCertificate(signedMessage), asn::DerError);
  asn::Bytes ber = fixture("cert_ber_indefinite_self_signed.der");
  // The NULL goes in ahead of the last two bytes, which in this indefinite-length fixture close
  // the outer SEQUENCE, so an extra element follows the signature inside it.
  ber.insert(ber.end() - 2, {0x05, 0x00});
  EXPECT_THROW(crypto::parseCertificate(ber), asn::DerError);
}

TEST(Certificate, Version1HasNoExtensions) {
  const crypto::Certificate cert = crypto::parseCertificate(fixture("cert_v1_no_extensions.der"));
  EXPECT_EQ(cert.version, 0u);
  EXPECT_TRUE(cert.extensions.empty());
}

TEST(Certificate, UniqueIdentifiersAreRead) {
  // A hand-made v2 TBS with both unique identifiers inside a certificate shell.
  const asn::Bytes cert = fixture("cert_v1_no_extensions.der");
  // issuerUniqueID [1] with the byte 03, subjectUniqueID [2] with 00 AB.
  const asn::Bytes ids = fromHex("8102000382030000AB");
  // After the outer SEQUENCE is opened, the first element is the TBS and seq.rest() keeps what
  // follows it: the signature algorithm and the signature.
  asn::DerReader outer(cert);
  asn::DerReader seq = outer.readSequence();
  const asn::Element tbs = seq.read(asn::kTagSequence);
  asn::Bytes tbsContent(tbs.content.begin(), tbs.content.end());
  // The v1 fixture has no extensions, so the identifiers appended at the end of the TBS content
  // are its last fields.
  tbsContent.insert(tbsContent.end(), ids.begin(), ids.end());
  // Content under 128 bytes gets a one-byte length. Anything longer gets 82 and two length bytes,
  // which covers up to 65535 bytes: 300 bytes give 82 01 2C.
  auto wrap = [](uint8_t tag, const asn::Bytes& content) {
    asn::Bytes out{tag};
    if (content.size() < 128) {
      out.push_back(static_cast<uint8_t>(content.size()));
    } else {
      out.push_back(0x82), out.push_back(static_cast<uint8_t>(content.size() >> 8)), out.push_back(static_cast<uint8_t>(content.size()));
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
  };
  asn::Bytes body = wrap(0x30, tbsContent);
  // The signature algorithm and signature are copied unchanged. Only the parsed identifiers are
  // checked, not the signature.
  body.insert(body.end(), seq.rest().begin(), seq.rest().end());
  const crypto::Certificate withIds = crypto::parseCertificate(wrap(0x30, body));
  ASSERT_TRUE(withIds.issuerUniqueId && withIds.subjectUniqueId);
  EXPECT_EQ(*withIds.issuerUniqueId, fromHex("03"));
  EXPECT_EQ(*withIds.subjectUniqueId, fromHex("00AB"));
}

// EC keys report the size of their curve, so P-521 gives 521 rather than a multiple of eight. The
// RSA-PSS certificate counts its modulus the same as plain RSA.
TEST(KeyLength, ByKeyType) {
  const struct {
    const char* file;
    unsigned bits;
  } cases[] = {
      {"cert_rsa2048.der", 2048},  {"cert_ec_p256.der", 256}, {"cert_ec_p384.der", 384}, {"cert_ec_p521.der", 521},
      {"cert_dsa2048.der", 2048},  {"cert_ed25519.der", 256}, {"cert_rsa_pss_signed_pss.der", 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(crypto::publicKeyLength(crypto::parseCertificate(fixture(c.file)).publicKey), c.bits);
  }
  EXPECT_EQ(crypto::publicKeyLength(crypto::parseSubjectPublicKeyInfo(fixture("pubkey_ec_p256.der"))), 256u);
  // Only the algorithm OID is set. An identifier publicKeyLength does not know gives 0 instead of
  // an exception.
  crypto::SubjectPublicKeyInfo unknown;
  unknown.algorithm.oid = "1.2.3.4";
  EXPECT_EQ(crypto::publicKeyLength(unknown), 0u);
}

// A list encoded with version field 1 reads as 1, the same as the certificate's version. Serial
// numbers, dates and extensions of an entry come from accessors on the list that are passed the
// entry and return views, hence copy().
TEST(Crl, EntriesWithDatesAndReason) {
  const crypto::Crl crl = crypto::parseCrl(fixture("crl_two_entries_reason.der"));
  EXPECT_EQ(crl.version, 1u);
  EXPECT_EQ(crl.signatureAlgorithm.oid, "1.2.840.113549.1.1.11");
  EXPECT_TRUE((crl.thisUpdate == asn::CivilTime{2020, 1, 1, 0, 0, 0, 0}));
  ASSERT_TRUE(crl.nextUpdate);
  EXPECT_TRUE((*crl.nextUpdate == asn::CivilTime{2030, 1, 1, 0, 0, 0, 0}));
  ASSERT_EQ(crl.entries.size(), 2u);
  EXPECT_EQ(copy(crl.serialNumber(crl.entries[0])), fromHex("1001"));
  // revocationDate gives a packed value, and unpackTime turns it back into a CivilTime.
  EXPECT_TRUE((crypto::unpackTime(crl.revocationDate(crl.entries[0])) == asn::CivilTime{2020, 6, 15, 12, 0, 0, 0}));
  // Entry extensions keep their OID as encoded content bytes, so oidFromContent is needed, unlike
  // the certificate's dotted strings.
  const auto extensions = crl.entryExtensions(crl.entries[0]);
  ASSERT_EQ(extensions.size(), 1u);
  EXPECT_EQ(asn::oidFromContent(extensions[0].oid), "2.5.29.21");
  EXPECT_FALSE(extensions[0].critical);
  EXPECT_EQ(copy(extensions[0].value), fromHex("0a0101"));
  // An entry without extensions gives an empty list, not an error.
  EXPECT_TRUE(crl.entryExtensions(crl.entries[1]).empty());
  EXPECT_EQ(crl.extensions.size(), 2u);
  EXPECT_EQ(crl.issuer, crypto::parseCertificate(fixture("ca_rsa2048.der")).subject);

  // A list with no revoked certificates parses with an empty entries vector.
  EXPECT_TRUE(crypto::parseCrl(fixture("crl_no_entries.der")).entries.empty());
}

TEST(Crl, Version1WithoutNextUpdateOrExtensions) {
  const crypto::Crl crl = crypto::parseCrl(fixture("crl_v1_no_next_update.der"));
  // A version 1 list has no version field and reads as 0. Without nextUpdate the optional stays
  // empty.
  EXPECT_EQ(crl.version, 0u);
  EXPECT_FALSE(crl.nextUpdate);
  EXPECT_TRUE(crl.extensions.empty());
  ASSERT_EQ(crl.entries.size(), 2u);
  EXPECT_EQ(copy(crl.serialNumber(crl.entries[0])), fromHex("0102"));
  EXPECT_EQ(copy(crl.serialNumber(crl.entries[1])), fromHex("7f00aa"));
  EXPECT_TRUE((crypto::unpackTime(crl.revocationDate(crl.entries[1])) == asn::CivilTime{2051, 7, 4, 8, 30, 0, 0}));
  // extensionsContent of an entry without extensions is an empty view.
  EXPECT_TRUE(crl.extensionsContent(crl.entries[1]).empty());
}

// parseCrl takes the vector by value. Moving it in keeps the same heap buffer, so der.data()
// equals the pointer taken before, and the entries still read from that buffer.
TEST(Crl, TakesTheBytesOverWithoutMovingTheEntries) {
  asn::Bytes bytes = fixture("crl_two_entries_reason.der");
  const uint8_t* data = bytes.data();
  const crypto::Crl crl = crypto::parseCrl(std::move(bytes));
  EXPECT_EQ(crl.der.data(), data);
  EXPECT_EQ(copy(crl.serialNumber(crl.entries[1])), fromHex("1002"));
}

// The values cover dates before 1970, milliseconds, a leap day and the years 9999 and 1, so
// packing must handle negative values and the full year range.
TEST(Crl, PackedTimesRoundTrip) {
  for (const asn::CivilTime& t : {asn::CivilTime{1950, 1, 1, 0, 0, 0, 0}, asn::CivilTime{1969, 12, 31, 23, 59, 59, 999},
                                  asn::CivilTime{2000, 2, 29, 12, 30, 15, 5}, asn::CivilTime{9999, 12, 31, 23, 59, 59, 0},
                                  asn::CivilTime{1, 1, 1, 0, 0, 0, 0}})
    EXPECT_TRUE((crypto::unpackTime(crypto::packTime(t)) == t)) << t.year;
  // One day after the epoch packs to 86400 × 1000 = 86400000, so the packed value counts
  // milliseconds since 1970-01-01.
  EXPECT_EQ(crypto::packTime({1970, 1, 2, 0, 0, 0, 0}), 86400000);
}

TEST(Crl, MalformedEntryExtensionsFailTheList) {
  // One entry whose extension OID runs off its end: the list is refused when read,
  // so reading the records later cannot fail.
  asn::Bytes crl = fixture("crl_two_entries_reason.der");
  const asn::Bytes reasonOid = fromHex("0603551d15");
  // at[0] is the tag and at[1] the length 3, so at[2] to at[4] are the OID content and at[4] is
  // its last byte.
  auto at = std::search(crl.begin(), crl.end(), reasonOid.begin(), reasonOid.end());
  ASSERT_NE(at, crl.end());
  at[4] = 0x95;  // last OID byte with its continuation bit set
  EXPECT_THROW(crypto::parseCrl(crl), asn::DerError);
}

// The request's version reads as 0. Each attribute keeps its OID and a list of values, and a
// request without attributes gives an empty vector.
TEST(Request, SubjectKeyAndAttributes) {
  const crypto::CertificateRequest request = crypto::parseCertificateRequest(fixture("req_rsa2048_extension_request.der"));
  EXPECT_EQ(request.version, 0u);
  EXPECT_EQ(request.publicKey.algorithm.oid, crypto::kOidRsaEncryption);
  ASSERT_EQ(request.attributes.size(), 1u);
  EXPECT_EQ(request.attributes[0].oid, "1.2.840.113549.1.9.14");
  ASSERT_EQ(request.attributes[0].values.size(), 1u);
  EXPECT_TRUE(crypto::parseCertificateRequest(fixture("req_ec_p256.der")).attributes.empty());
}

TEST(Request, AttributeValueWithAMultiByteTagNumber) {
  // The platform opens such a request: an attribute value is kept as its bytes
  // whatever its tag, and the signature covers the signed part as it stands.
  const crypto::CertificateRequest request =
      crypto::parseCertificateRequest(fixture("req_attribute_value_multi_byte_tag.der"));
  ASSERT_EQ(request.attributes.size(), 1u);
  EXPECT_EQ(request.attributes[0].oid, "1.2.840.113549.1.9.7");
  ASSERT_EQ(request.attributes[0].values.size(), 1u);
  // The value is the complete element, its two tag bytes and zero length included, not only its
  // content.
  EXPECT_EQ(request.attributes[0].values[0], fromHex("7f2000"));
  const std::optional<crypto::Digest> digest = crypto::signatureDigest(request.signatureAlgorithm);
  ASSERT_TRUE(digest);
  // The hash is taken over infoDer as stored, so the check passes only if the parser kept the
  // signed part's bytes unchanged.
  const asn::Bytes hash = crypto::defaultPrimitives().digest(*digest, request.infoDer);
  EXPECT_TRUE(crypto::verifySignature(request.publicKey, request.signatureAlgorithm, std::nullopt, hash,
                                      request.signature, crypto::defaultPrimitives()));
}

TEST(Keys, Pkcs8RsaAndPublicKeys) {
  const crypto::PrivateKeyInfo pkcs8 = crypto::parsePrivateKeyInfo(fixture("key_rsa2048_pkcs8.der"));
  // The version is kept as the raw INTEGER content bytes.
  EXPECT_EQ(pkcs8.versionBytes, fromHex("00"));
  EXPECT_EQ(pkcs8.algorithm.oid, crypto::kOidRsaEncryption);
  const asn::Bytes pkcs1 = fixture("key_rsa2048_pkcs1.der");
  EXPECT_EQ(pkcs8.privateKey, pkcs1);  // the inner key is the bare RSA key
  const crypto::RsaPrivateKey rsa = crypto::parseRsaPrivateKey(pkcs1);
  // The modulus is counted by its bits, which gives 2048 for this key.
  EXPECT_EQ(crypto::bitCount(rsa.modulus), 2048u);

  const crypto::PrivateKeyInfo ec = crypto::parsePrivateKeyInfo(fixture("key_ec_p256_pkcs8.der"));
  EXPECT_EQ(ec.algorithm.oid, crypto::kOidEcPublicKey);
  // Parameters hold the whole encoded element, tag and length included, as the certificate's 0500
  // does.
  EXPECT_EQ(ec.algorithm.parameters, fromHex("06082a8648ce3d030107"));

  const crypto::SubjectPublicKeyInfo spki = crypto::parseSubjectPublicKeyInfo(fixture("pubkey_rsa2048.der"));
  // der keeps the input bytes, and the exponent is kept as its raw big-endian bytes.
  EXPECT_EQ(spki.der, fixture("pubkey_rsa2048.der"));
  EXPECT_EQ(crypto::rsaPublicKey(spki).exponent, fromHex("010001"));
  // Each parser refuses the others' structures.
  EXPECT_THROW(crypto::parsePrivateKeyInfo(fixture("pubkey_rsa2048.der")), asn::DerError);
  EXPECT_THROW(crypto::parseSubjectPublicKeyInfo(fixture("key_rsa2048_pkcs8.der")), asn::DerError);
  EXPECT_THROW(crypto::parseRsaPrivateKey(fixture("key_rsa2048_pkcs8.der")), asn::DerError);
}

TEST(Times, UtcAndGeneralizedForms) {
  // Passes the text's characters as the content of a time element with the given tag.
  auto parse = [](uint8_t tag, const std::string& text) {
    return crypto::parseTime(tag, asn::ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  // A two-digit UTCTime year below 50 is read as 20xx and from 50 on as 19xx, so 49 gives 2049 and
  // 50 gives 1950.
  EXPECT_TRUE((parse(asn::kTagUtcTime, "491231235959Z") == asn::CivilTime{2049, 12, 31, 23, 59, 59, 0}));
  EXPECT_TRUE((parse(asn::kTagUtcTime, "500101000000Z") == asn::CivilTime{1950, 1, 1, 0, 0, 0, 0}));
  // The fraction is read as a decimal part of the second: .5 gives 500 milliseconds and .123 gives
  // 123.
  EXPECT_TRUE((parse(asn::kTagGeneralizedTime, "20240229120000.5Z") == asn::CivilTime{2024, 2, 29, 12, 0, 0, 500}));
  EXPECT_TRUE((parse(asn::kTagGeneralizedTime, "20240229120000.123Z") == asn::CivilTime{2024, 2, 29, 12, 0, 0, 123}));
  // An offset of -0100 means local time is one hour behind UTC, so 1999-12-31 23:30 plus one hour
  // gives 2000-01-01 00:30.
  EXPECT_TRUE((parse(asn::kTagUtcTime, "991231233000-0100") == asn::CivilTime{2000, 1, 1, 0, 30, 0, 0}));
  // Refused here are 29 February of a common year, a Z inside the digits, month 13, a bare year
  // and trailing text.
  for (const char* bad : {"20230229120000Z", "2024013112Z9", "20241301000000Z", "2024", "20240101000000Zx"})
    EXPECT_THROW(parse(asn::kTagGeneralizedTime, bad), asn::DerError) << bad;
  // The thirteen-character UTCTime of a revocation list's entries: checked
  // like every other form, a leap second kept inside its minute.
  EXPECT_TRUE((parse(asn::kTagUtcTime, "240229235960Z") == asn::CivilTime{2024, 2, 29, 23, 59, 59, 0}));
  // Without seconds the form is eleven characters long, and the seconds read as 0.
  EXPECT_TRUE((parse(asn::kTagUtcTime, "1001010000Z") == asn::CivilTime{2010, 1, 1, 0, 0, 0, 0}));
  // Every field is range-checked: month and day 0 or past their maximum, hour 24, minute 60 and
  // second 61 are refused, as are an offset with a missing digit, a non-digit and a lowercase z.
  for (const char* bad : {"230229120000Z", "241301000000Z", "240100120000Z", "240101240000Z", "240101126000Z",
                          "240101120061Z", "2401011200+0Z", "24010112000/Z", "240101120000z"})
    EXPECT_THROW(parse(asn::kTagUtcTime, bad), asn::DerError) << bad;
}

}  // namespace
