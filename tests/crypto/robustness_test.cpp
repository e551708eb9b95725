// Damaged input fails as a whole object and never reads outside the bytes (the
// native build runs these under AddressSanitizer).
#include <gtest/gtest.h>

#include "crypto/certificate.h"
#include "crypto/classify.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto/keys.h"
#include "crypto/pe_signature.h"
#include "crypto/pfx.h"
#include "crypto/request.h"
#include "crypto/signed_message.h"
#include "crypto/store.h"
#include "crypto/verify.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto_test::fixture;

// Runs every parser on the bytes; only the documented failure types may escape.
void parseEverything(asn::ByteView bytes) {
  // Only the two failure types the parsers may raise are swallowed. Any other exception escapes
  // this lambda and fails the test, and a read past the buffer is left to AddressSanitizer.
  auto quietly = [](auto parse) {
    try {
      parse();
    } catch (const asn::DerError&) {
    } catch (const crypto::PfxError&) {
    }
  };
  // The classifier's answer is discarded. What matters here is only that it stays inside the bytes
  // and throws nothing else.
  quietly([&] { (void)crypto::classify(bytes); });
  quietly([&] { crypto::parseCertificate(bytes); });
  quietly([&] { crypto::parseCrl(bytes); });
  quietly([&] { crypto::parseCtl(bytes); });
  quietly([&] { crypto::parseCertificateRequest(bytes); });
  quietly([&] { crypto::parsePrivateKeyInfo(bytes); });
  quietly([&] { crypto::parseRsaPrivateKey(bytes); });
  quietly([&] { crypto::parseSubjectPublicKeyInfo(bytes); });
  quietly([&] { crypto::parseSerializedStore(bytes); });
  quietly([&] { (void)crypto::embeddedSignature(bytes); });
  // Verification runs on every signer the damaged message still yields, so the digest and key
  // lookup paths also see cut input.
  quietly([&] {
    const crypto::SignedMessage message = crypto::parseSignedMessage(bytes);
    for (size_t i = 0; i < message.signers.size(); ++i) (void)crypto::verifySigner(message, i);
  });
}

// One fixture per input kind the parsers above accept, text-wrapped forms included, so each cut
// reaches into a different parser's structure.
const char* const kFixtures[] = {
    "cert_rsa2048.der",         "crl_two_entries_reason.der",   "ctl_cms_layout.stl",
    "ctl_pkcs7_layout.stl",     "signed_two_signers_rsa_ec.p7s", "signed_ber_indefinite.p7s",
    "store_friendly_names.sst", "pe_signed.exe",                "req_rsa2048_extension_request.der",
    "key_rsa2048_pkcs8.der",    "cert_rsa2048.pem",             "cert_rsa2048_asn_prefix.txt",
};

TEST(Robustness, EveryTruncationFailsCleanly) {
  for (const char* file : kFixtures) {
    SCOPED_TRACE(file);
    const asn::Bytes whole = fixture(file);
    // Every length near both ends, and a spread in between, each in a buffer of its own size.
    for (size_t size = 0; size < whole.size(); size += (size < 64 || whole.size() - size < 64) ? 1 : 37) {
      // Each prefix is copied into a vector of exactly its size, so a read one byte past it lands
      // outside the allocation. Sizes step by 1 within 64 bytes of either end and by 37 in
      // between: for a 1000-byte fixture that is 0 to 63, then 64, 101, ..., 915, 952, then 953 to
      // 999.
      const asn::Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      parseEverything(cut);
    }
  }
}

TEST(Robustness, TruncatedObjectsAreNotClassified) {
  for (const char* file : {"cert_rsa2048.der", "crl_two_entries_reason.der", "signed_rsa_attached.p7s",
                           "req_rsa2048_extension_request.der"}) {
    asn::Bytes cut = fixture(file);
    // One byte short is the smallest damage, and classify must then give no kind at all.
    cut.pop_back();
    EXPECT_FALSE(crypto::classify(cut)) << file;
  }
}

TEST(Robustness, TrailingDataIsRefusedExceptZeroPaddingOfMessages) {
  asn::Bytes cert = fixture("cert_rsa2048.der");
  // A single zero after a certificate is already refused; only signed messages tolerate zero
  // padding.
  cert.push_back(0x00);
  EXPECT_THROW(crypto::parseCertificate(cert), asn::DerError);
  asn::Bytes message = fixture("signed_rsa_attached.p7s");
  message.insert(message.end(), 7, 0x00);  // as PE files pad their signature
  EXPECT_NO_THROW(crypto::parseSignedMessage(message));
  // A nonzero byte after the zeros makes the trailer data again, and it is refused.
  message.push_back(0x01);
  EXPECT_THROW(crypto::parseSignedMessage(message), asn::DerError);
}

TEST(Robustness, LengthsClaimingMoreThanThereIs) {
  // The first case has a four-byte long-form length (0x84) claiming 0x7FFFFFFF bytes. The second
  // opens an indefinite length (0x80) whose end-of-contents never comes.
  const std::vector<asn::Bytes> cases = {
      {0x30, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 0x30, 0x00},                     // 2 GB certificate
      {0x30, 0x80, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01},  // BER without end
      {0x00, 0x00, 0x00, 0x00, 0x43, 0x45, 0x52, 0x54, 0x20, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  for (const asn::Bytes& bytes : cases) {
    parseEverything(bytes);
    EXPECT_FALSE(crypto::classify(bytes));
  }
}

TEST(Robustness, DeepNestingIsRefused) {
  asn::Bytes deep;
  // Each 0x30 0x80 opens a SEQUENCE of indefinite length and each 0x00 0x00 closes one. The 20000
  // bytes are therefore balanced, and only the depth of 5000 is at issue.
  for (int i = 0; i < 5000; ++i) deep.insert(deep.end(), {0x30, 0x80});
  for (int i = 0; i < 5000; ++i) deep.insert(deep.end(), {0x00, 0x00});
  parseEverything(deep);
  EXPECT_FALSE(crypto::classify(deep));
}

TEST(Robustness, PeDirectoryPointingOutside) {
  asn::Bytes pe = fixture("pe_signed.exe");
  // Security directory entry of the PE32+ optional header: 0x40 + 24 + 112 + 4 * 8.
  const size_t entry = 0x40 + 24 + 112 + 32;
  // Bytes 4 to 7 of the entry are its size, little-endian: 0x7FFFFFFF, far beyond the fixture,
  // while the entry's offset stays as it was.
  pe[entry + 4] = 0xFF, pe[entry + 5] = 0xFF, pe[entry + 6] = 0xFF, pe[entry + 7] = 0x7F;
  // A table running past the file is treated as absent rather than clipped to the file.
  EXPECT_FALSE(crypto::embeddedSignature(pe));
  EXPECT_FALSE(crypto::classify(pe));
}

}  // namespace
