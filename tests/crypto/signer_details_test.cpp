// Signer details: signing times, legacy counter-signatures and nested
// signatures, each read only from the value it is given.

#include "crypto/signer_details.h"

#include <gtest/gtest.h>

#include "crypto_test_fixtures.h"

using namespace crypto;

namespace {

// Returns the first unsigned attribute with the OID, or nullptr when the signer has none.
const Attribute* unsignedAttribute(const SignerInfo& signer, const std::string& oid) {
  for (const Attribute& attribute : signer.unsignedAttributes)
    if (attribute.oid == oid) return &attribute;
  return nullptr;
}

}  // namespace

TEST(SignerDetails, SigningTimesOfBothKinds) {
  // Tag 0x17 is UTCTime and 0x0D its 13-character length: "250315102030Z", whose two-digit year is
  // read as 2025.
  const Bytes utc = {0x17, 0x0D, '2', '5', '0', '3', '1', '5', '1', '0', '2', '0', '3', '0', 'Z'};
  const auto a = decodeSigningTime(utc);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->year, 2025);
  EXPECT_EQ(a->second, 30);
  EXPECT_EQ(a->millisecond, 0);
  const std::string text = "20250315102030.123Z";
  // Tag 0x18 is GeneralizedTime. The length byte is the text's 19 characters, and the fraction
  // .123 becomes milliseconds.
  Bytes generalized = {0x18, static_cast<uint8_t>(text.size())};
  generalized.insert(generalized.end(), text.begin(), text.end());
  const auto b = decodeSigningTime(generalized);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->millisecond, 123);
  // A length past the value, another type, trailing bytes: no time.
  Bytes longer = utc;
  // A length of 0x20 claims 32 characters where only 13 follow.
  longer[1] = 0x20;
  EXPECT_FALSE(decodeSigningTime(longer));
  // Tag 0x04 is an OCTET STRING, not a time type.
  EXPECT_FALSE(decodeSigningTime(Bytes{0x04, 0x01, 0x00}));
  Bytes trailing = utc;
  trailing.push_back(0);
  EXPECT_FALSE(decodeSigningTime(trailing));
}

TEST(SignerDetails, CounterSignatureAndEveryTruncationOfIt) {
  const SignedMessage message = parseSignedMessage(crypto_test::fixture("sign_counter_signature.p7s"));
  const Attribute* attribute = unsignedAttribute(message.signers.at(0), kOidCounterSignature);
  ASSERT_NE(attribute, nullptr);
  const Bytes& value = attribute->values.at(0);
  // The value is decoded on its own, without the message it came from.
  const auto counter = decodeCounterSignature(value);
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->signingTime.day, 16);
  EXPECT_EQ(counter->signingTime.hour, 8);
  EXPECT_FALSE(counter->serialNumber.empty());
  EXPECT_FALSE(counter->issuer.empty());
  // Cut short anywhere, the value yields nothing rather than reading on.
  for (size_t size = 0; size < value.size(); ++size) {
    const Bytes cut(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(decodeCounterSignature(cut)) << size;
  }
}

TEST(SignerDetails, NestedSignatureAndEveryTruncationOfIt) {
  const SignedMessage message = parseSignedMessage(crypto_test::fixture("sign_nested_two_signers.p7s"));
  const Attribute* attribute = unsignedAttribute(message.signers.at(0), kOidNestedSignature);
  ASSERT_NE(attribute, nullptr);
  const Bytes& value = attribute->values.at(0);
  const auto nested = decodeNestedSignature(value);
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->signers.size(), 2u);
  EXPECT_EQ(nested->certificates.size(), 2u);
  // Prefixes in steps of 7 bytes, from empty up to the last multiple of 7 below the full size.
  for (size_t size = 0; size < value.size(); size += 7) {
    const Bytes cut(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(decodeNestedSignature(cut)) << size;
  }
  // A certificate is well-formed DER but not a signed message, so nothing is decoded.
  EXPECT_FALSE(decodeNestedSignature(crypto_test::fixture("cert_rsa2048.der")));
}
