// Serialized stores and PFX bundles.
#include <gtest/gtest.h>

#include "crypto/certificate.h"
#include "crypto/keys.h"
#include "crypto/pfx.h"
#include "crypto/store.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto_test::fixture;

TEST(Store, CertificatesWithFriendlyNamesAndCrls) {
  const crypto::SerializedStore store = crypto::parseSerializedStore(fixture("store_friendly_names.sst"));
  ASSERT_EQ(store.certificates.size(), 3u);
  EXPECT_EQ(store.certificates[0].der, fixture("cert_rsa2048.der"));
  EXPECT_EQ(store.certificates[0].friendlyName, u"Leaf with a name");
  // The middle certificate has no name of its own, so an adjacent certificate's name must not
  // carry over to it.
  EXPECT_EQ(store.certificates[1].friendlyName, u"");  // a name belongs to its own certificate only
  EXPECT_EQ(store.certificates[2].friendlyName, u"EC ключ");
  ASSERT_EQ(store.crls.size(), 1u);
  EXPECT_EQ(store.crls[0].der, fixture("crl_two_entries_reason.der"));
  EXPECT_TRUE(store.ctls.empty());
}

TEST(Store, WrittenStoreReadsBack) {
  crypto::SerializedStore store;
  store.certificates.push_back({fixture("ca_rsa2048.der"), u"CA"});
  // A trust list with an empty name, so that the writer is exercised on a second kind of element.
  store.ctls.push_back({fixture("ctl_cms_layout.stl"), {}});
  // Written and then parsed again, so the writer's output must pass everything the reader checks.
  const crypto::SerializedStore back = crypto::parseSerializedStore(crypto::writeSerializedStore(store));
  ASSERT_EQ(back.certificates.size(), 1u);
  EXPECT_EQ(back.certificates[0].friendlyName, u"CA");
  EXPECT_EQ(back.ctls.size(), 1u);
}

TEST(Store, RejectsBrokenElements) {
  const asn::Bytes good = fixture("store_friendly_names.sst");
  asn::Bytes badMagic = good;
  // Flips the low bit of byte 4, which the test treats as part of the store's magic.
  badMagic[4] ^= 1;
  asn::Bytes hugeLength = good;
  // Writes 0x7FFFFFFF little-endian into bytes 16 to 19, a length far past the end of the file.
  hugeLength[16] = 0xFF, hugeLength[17] = 0xFF, hugeLength[18] = 0xFF, hugeLength[19] = 0x7F;
  // Only the first 30 bytes of the store are kept.
  const asn::Bytes cut(good.begin(), good.begin() + 30);
  // Each damaged form must fail with DerError, the failure type of the store parser.
  for (const asn::Bytes& bytes : {badMagic, hugeLength, cut})
    EXPECT_THROW(crypto::parseSerializedStore(bytes), asn::DerError);
}

// One bundle and its password, with the expected certificate count, key count and key algorithm
// OID.
struct PfxCase {
  const char* file;
  const char16_t* password;
  size_t certificates;
  size_t keys;
  const char* keyAlgorithm;
};

TEST(Pfx, ImportsEveryCertificateWithItsName) {
  const PfxCase cases[] = {
      {"pfx_aes256_sha256_rsa.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidRsaEncryption},
      {"pfx_aes256_sha256_ec.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidEcPublicKey},
      {"pfx_legacy_3des_rc2.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidRsaEncryption},
      {"pfx_legacy_rc2_128.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidEcPublicKey},
      {"pfx_pbes2_3des_sha1_mac.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidRsaEncryption},
      {"pfx_no_mac.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidRsaEncryption},
      {"pfx_pbmac1_sha256.pfx", u"Zentrova-pass1", 2, 1, crypto::kOidEcPublicKey},
      {"pfx_empty_password.pfx", u"", 2, 1, crypto::kOidRsaEncryption},
      {"pfx_legacy_empty_password.pfx", u"", 2, 1, crypto::kOidEcPublicKey},
  };
  for (const PfxCase& c : cases) {
    SCOPED_TRACE(c.file);
    // The password is given as UTF-16, and importPfx returns the decrypted certificates and keys.
    const crypto::PfxContents contents = crypto::importPfx(fixture(c.file), c.password);
    ASSERT_EQ(contents.certificates.size(), c.certificates);
    ASSERT_EQ(contents.keys.size(), c.keys);
    // Each key comes out as a DER private key info, and its algorithm OID is checked against the
    // case.
    EXPECT_EQ(crypto::parsePrivateKeyInfo(contents.keys[0].privateKeyInfo).algorithm.oid, c.keyAlgorithm);
    // The keyed certificate and the CA certificate, each with its own name.
    const crypto::PfxCertificate& keyed = contents.certificates[0];
    const crypto::PfxCertificate& ca = contents.certificates[1];
    EXPECT_TRUE(keyed.hasKey);
    EXPECT_EQ(keyed.friendlyName, u"Bundle key");
    EXPECT_FALSE(ca.hasKey);
    EXPECT_EQ(ca.friendlyName, u"Bundle CA");
    EXPECT_EQ(ca.der, fixture("ca_rsa2048.der"));
    EXPECT_NO_THROW(crypto::parseCertificate(keyed.der));
  }
}

TEST(Pfx, WrongPasswordIsToldApart) {
  const struct {
    const char* file;
    const char16_t* password;
  } cases[] = {
      {"pfx_aes256_sha256_rsa.pfx", u"wrong"},
      {"pfx_aes256_sha256_rsa.pfx", u""},
      {"pfx_legacy_3des_rc2.pfx", u"zentrova-pass1"},
      {"pfx_no_mac.pfx", u"wrong"},  // without a MAC the decryption tells
      {"pfx_pbmac1_sha256.pfx", u"Zentrova-pass2"},
      {"pfx_empty_password.pfx", u"x"},
  };
  // Every case must fail as InvalidPassword and not as Malformed. This includes an empty password,
  // a password differing only in case and a bundle without a MAC.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      crypto::importPfx(fixture(c.file), c.password);
      // Reaching this line means the import succeeded, which is itself the failure.
      ADD_FAILURE() << "imported with a wrong password";
    } catch (const crypto::PfxError& error) {
      EXPECT_EQ(error.failure(), crypto::PfxFailure::InvalidPassword);
    }
  }
}

TEST(Pfx, MalformedIsNotAWrongPassword) {
  asn::Bytes cut = fixture("pfx_aes256_sha256_rsa.pfx");
  // Half the bytes with the right password: the damage must be reported as Malformed, not taken
  // for a wrong password.
  cut.resize(cut.size() / 2);
  try {
    crypto::importPfx(cut, u"Zentrova-pass1");
    ADD_FAILURE();
  } catch (const crypto::PfxError& error) {
    EXPECT_EQ(error.failure(), crypto::PfxFailure::Malformed);
  }
  // A work factor beyond the limit is refused before any work.
  crypto::PfxLimits limits;
  // A limit of 100 iterations is below what the fixture asks for, so the import is refused as
  // Unsupported.
  limits.maxIterations = 100;
  try {
    crypto::importPfx(fixture("pfx_aes256_sha256_rsa.pfx"), u"Zentrova-pass1", crypto::defaultPrimitives(), limits);
    ADD_FAILURE();
  } catch (const crypto::PfxError& error) {
    EXPECT_EQ(error.failure(), crypto::PfxFailure::Unsupported);
  }
}

TEST(Pfx, PasswordForms) {
  // The BMP form is UTF-16 big-endian with a two-byte zero terminator, so even the empty password
  // gives two bytes.
  EXPECT_EQ(crypto::bmpPassword(u""), asn::Bytes({0, 0}));
  // 'é' is U+00E9, which gives 0x00 0xE9.
  EXPECT_EQ(crypto::bmpPassword(u"Aé"), asn::Bytes({0, 'A', 0, 0xE9, 0, 0}));
  // The UTF-8 form has no terminator: é is C3 A9 and € is E2 82 AC.
  EXPECT_EQ(crypto::utf8Password(u"Aé€"), "A\xC3\xA9\xE2\x82\xAC");
  // A character outside the basic plane, held as a surrogate pair in UTF-16, becomes one four-byte
  // UTF-8 sequence.
  EXPECT_EQ(crypto::utf8Password(u"\U0001F511"), "\xF0\x9F\x94\x91");
}

}  // namespace
