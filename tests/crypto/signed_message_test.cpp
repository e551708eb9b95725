// Signed messages and trust lists: structure and per-signer verification.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "crypto/ctl.h"
#include "crypto/dsa_verify.h"
#include "crypto/ecdsa_verify.h"
#include "crypto/rsa_verify.h"
#include "crypto/key_identifier.h"
#include "crypto/keys.h"
#include "crypto/pe_signature.h"
#include "crypto/signed_message.h"
#include "crypto/verify.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto_test::fixture;

// Tells verify below how to supply content. Attached and Missing both pass none, so Missing is the
// Attached path used on a detached message. Detached and ChangedDetached pass content.txt or its
// altered copy. ChangedAttached alters the bytes inside the message before it is parsed.
enum class Content { Attached, Detached, ChangedDetached, ChangedAttached, Missing };

// Same length as content.txt, differing only in bit 5 of the first byte, so a verdict can only
// change through the digest.
asn::Bytes changedContent() {
  asn::Bytes content = fixture("content.txt");
  content[0] ^= 0x20;
  return content;
}

// The message with one byte of its carried content changed.
asn::Bytes withChangedContent(asn::Bytes message) {
  const asn::Bytes content = fixture("content.txt");
  // The first occurrence of content.txt's bytes is taken as the carried content, which needs that
  // content stored as one contiguous run.
  auto at = std::search(message.begin(), message.end(), content.begin(), content.end());
  // Throwing rather than returning the message unchanged keeps a missed match from passing as a
  // check of unaltered content.
  if (at == message.end()) throw std::runtime_error("content not found in message");
  *at ^= 0x20;
  return message;
}

// Parses the named fixture, applies the mode and verifies one signer by index. content.txt and its
// changed copy are read even when the mode does not use them.
bool verify(const std::string& file, size_t signer, Content mode) {
  asn::Bytes der = fixture(file);
  // The change is made before parsing, so the parsed message carries the altered content and the
  // signer's digest no longer matches it.
  if (mode == Content::ChangedAttached) der = withChangedContent(der);
  const crypto::SignedMessage message = crypto::parseSignedMessage(der);
  const asn::Bytes content = fixture("content.txt");
  const asn::Bytes changed = changedContent();
  switch (mode) {
    case Content::Detached: return crypto::verifySigner(message, signer, asn::ByteView(content));
    case Content::ChangedDetached: return crypto::verifySigner(message, signer, asn::ByteView(changed));
    // Attached, ChangedAttached and Missing land here and verify against whatever content the
    // message carries, which is none for a detached message.
    default: return crypto::verifySigner(message, signer);
  }
}

TEST(SignedMessage, VerificationPerSigner) {
  const struct {
    const char* file;
    size_t signer;
    Content content;
    bool expected;
  } cases[] = {
      {"signed_rsa_attached.p7s", 0, Content::Attached, true},
      {"signed_rsa_attached.p7s", 0, Content::ChangedAttached, false},
      {"signed_rsa_attached.p7s", 0, Content::ChangedDetached, false},
      {"signed_rsa_no_signed_attributes.p7s", 0, Content::Attached, true},
      {"signed_rsa_no_signed_attributes.p7s", 0, Content::ChangedAttached, false},
      {"signed_rsa_detached.p7s", 0, Content::Missing, false},
      {"signed_rsa_detached.p7s", 0, Content::Detached, true},
      {"signed_rsa_detached.p7s", 0, Content::ChangedDetached, false},
      {"signed_two_signers_rsa_ec.p7s", 0, Content::Attached, true},
      {"signed_two_signers_rsa_ec.p7s", 1, Content::Attached, true},
      {"signed_two_signers_rsa_ec.p7s", 1, Content::ChangedAttached, false},
      {"signed_two_signers_rsa_ec.p7s", 2, Content::Attached, false},  // no such signer
      {"signed_two_signers_rsa_ec_detached.p7s", 0, Content::Detached, true},
      {"signed_two_signers_rsa_ec_detached.p7s", 1, Content::Detached, true},
      {"signed_two_signers_rsa_ec_detached.p7s", 1, Content::ChangedDetached, false},
      {"signed_ec_p384_sha384.p7s", 0, Content::Attached, true},
      {"signed_ec_p521_sha512.p7s", 0, Content::Attached, true},
      {"signed_ec_p256_sha512.p7s", 0, Content::Attached, true},  // a hash longer than the curve
      {"signed_ec_p521_sha512.p7s", 0, Content::ChangedAttached, false},
      {"signed_dsa.p7s", 0, Content::Attached, true},
      {"signed_dsa.p7s", 0, Content::ChangedAttached, false},
      {"signed_dsa1024_sha1.p7s", 0, Content::Attached, true},
      {"signed_dsa1024_sha1.p7s", 0, Content::ChangedAttached, false},
      {"signed_rsa_pss.p7s", 0, Content::Attached, true},
      {"signed_rsa_pss.p7s", 0, Content::ChangedAttached, false},
      {"signed_subject_key_identifier.p7s", 0, Content::Attached, true},
      {"sign_key_identifier_certificate_without_extension.p7s", 0, Content::Attached, true},
      {"sign_key_identifier_certificate_without_extension.p7s", 0, Content::ChangedAttached, false},
      {"signed_ber_indefinite.p7s", 0, Content::Attached, true},
      {"signed_ber_indefinite.p7s", 0, Content::ChangedAttached, false},
      {"signed_without_certificates.p7s", 0, Content::Attached, false},  // no key to check with
  };
  // Each row names a fixture, a signer index, a content mode and the expected verdict. An index
  // past the signers, as with 2 below, must give false rather than throw.
  for (const auto& c : cases) {
    // The mode is printed as its enum value, 0 for Attached through 4 for Missing.
    SCOPED_TRACE(std::string(c.file) + " signer " + std::to_string(c.signer) + " mode " +
                 std::to_string(static_cast<int>(c.content)));
    EXPECT_EQ(verify(c.file, c.signer, c.content), c.expected);
  }
}

TEST(SignedMessage, StructureOfTwoSigners) {
  const crypto::SignedMessage message = crypto::parseSignedMessage(fixture("signed_two_signers_rsa_ec.p7s"));
  EXPECT_EQ(message.version, 1u);
  EXPECT_EQ(message.contentType, crypto::kOidData);
  ASSERT_TRUE(message.content);
  EXPECT_EQ(*message.content, fixture("content.txt"));
  EXPECT_EQ(message.certificates.size(), 2u);
  ASSERT_EQ(message.signers.size(), 2u);
  // DER sorts the SET of signer infos, so the order is not the command line's.
  const bool rsaFirst = message.signers[0].signatureAlgorithm.oid == "1.2.840.113549.1.1.1";
  const crypto::SignerInfo& rsa = message.signers[rsaFirst ? 0 : 1];
  const crypto::SignerInfo& ec = message.signers[rsaFirst ? 1 : 0];
  EXPECT_EQ(rsa.signatureAlgorithm.oid, "1.2.840.113549.1.1.1");
  EXPECT_EQ(rsa.digestAlgorithm.oid, "2.16.840.1.101.3.4.2.1");
  EXPECT_FALSE(rsa.issuer.empty());
  EXPECT_TRUE(rsa.hasSignedAttributes);
  // Attributes in the signer's order: content type first.
  ASSERT_GE(rsa.signedAttributes.size(), 3u);
  EXPECT_EQ(rsa.signedAttributes[0].oid, crypto::kOidContentType);
  // findSignedAttribute returns a pointer into the signer's attributes, or nullptr when the OID is
  // absent.
  EXPECT_NE(rsa.findSignedAttribute(crypto::kOidMessageDigest), nullptr);
  EXPECT_EQ(ec.signatureAlgorithm.oid, "1.2.840.10045.4.3.2");
  // Each signer is matched to its own certificate among the two carried, checked here by the key
  // algorithm of the certificate found.
  EXPECT_EQ(crypto::findSignerCertificate(message, ec)->publicKey.algorithm.oid, "1.2.840.10045.2.1");
  EXPECT_EQ(crypto::findSignerCertificate(message, rsa)->publicKey.algorithm.oid, "1.2.840.113549.1.1.1");
}

TEST(SignedMessage, DetachedAndIdentifiedByKeyIdentifier) {
  const crypto::SignedMessage detached = crypto::parseSignedMessage(fixture("signed_rsa_detached.p7s"));
  // A detached message has no content at all, not an empty one.
  EXPECT_FALSE(detached.content.has_value());
  const crypto::SignedMessage keyId = crypto::parseSignedMessage(fixture("signed_subject_key_identifier.p7s"));
  ASSERT_EQ(keyId.signers.size(), 1u);
  // A signer identified by subject key identifier has an empty issuer and a 20-byte identifier
  // instead, with version 3.
  EXPECT_TRUE(keyId.signers[0].issuer.empty());
  EXPECT_EQ(keyId.signers[0].subjectKeyIdentifier.size(), 20u);
  EXPECT_EQ(keyId.signers[0].version, 3u);
  const crypto::SignedMessage noAttributes = crypto::parseSignedMessage(fixture("signed_rsa_no_signed_attributes.p7s"));
  EXPECT_FALSE(noAttributes.signers[0].hasSignedAttributes);
  // A certificates-only bundle parses as a signed message with no signers, and its CRLs are kept.
  const crypto::SignedMessage certsOnly = crypto::parseSignedMessage(fixture("certs_only_with_crl.p7b"));
  EXPECT_TRUE(certsOnly.signers.empty());
  EXPECT_EQ(certsOnly.crls.size(), 1u);
}

TEST(SignedMessage, KeyIdentifierOfACertificate) {
  // The extension when there is one, whatever it holds; else the SHA-1 of the
  // key's bit string (the expected values are python-cryptography's).
  crypto::Certificate ownIdentifier = crypto::parseCertificate(fixture("cert_v1_no_extensions.der"));
  // The added value is a DER OCTET STRING (tag 0x04, length 3) holding 01 02 03. The expected
  // "010203" shows that keyIdentifier returns the string's contents, not a hash, whenever the
  // extension exists.
  ownIdentifier.extensions.push_back({"2.5.29.14", false, {0x04, 0x03, 0x01, 0x02, 0x03}});
  const struct {
    const char* what;
    crypto::Certificate cert;
    const char* expected;
  } cases[] = {
      {"extension", crypto::parseCertificate(fixture("cert_ec_p256.der")), "f6b243dc49ee275bd394f62cd93ab9decebccd7b"},
      {"no extension", crypto::parseCertificate(fixture("cert_v1_no_extensions.der")),
       "b3ce48d02deec89ba38a7cf07e4231f66e566cfc"},
      {"extension not a hash of the key", ownIdentifier, "010203"},
  };
  // keyIdentifier returns raw bytes; toHex turns them into text for comparison with the expected
  // strings.
  for (const auto& c : cases) EXPECT_EQ(crypto_test::toHex(crypto::keyIdentifier(c.cert)), c.expected) << c.what;
}

TEST(SignedMessage, EmbeddedSignatureOfAnExecutable) {
  // The result is optional: the signature blob from the executable's certificate table, or nothing
  // when the input has no such table.
  const auto signature = crypto::embeddedSignature(fixture("pe_signed.exe"));
  ASSERT_TRUE(signature);
  const crypto::SignedMessage message = crypto::parseSignedMessage(*signature);
  EXPECT_EQ(message.contentType, "1.3.6.1.4.1.311.2.1.4");
  EXPECT_FALSE(message.octetStringLayout);
  ASSERT_EQ(message.signers.size(), 1u);
  // The signed digest covers the inline content without its tag and length.
  EXPECT_TRUE(crypto::verifySigner(message, 0));
  // A certificate has no PE headers, so no signature is found.
  EXPECT_FALSE(crypto::embeddedSignature(fixture("cert_rsa2048.der")));
}

// A signed executable of gigabytes: the signature is found from the headers and
// the certificate table, and nothing else of the file is read.
TEST(SignedMessage, EmbeddedSignatureOfAHugeExecutableReadsHeadersAndTableOnly) {
  const asn::Bytes image = fixture("pe_signed.exe");
  // The security directory entry, found the way the loader finds it.
  const uint32_t pe = image[0x3C] | image[0x3D] << 8 | image[0x3E] << 16 | static_cast<uint32_t>(image[0x3F]) << 24;
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const size_t optional = pe + 24;
  // Magic 0x20B marks PE32+, whose directory count sits at offset 108 of the optional header,
  // against 92 for PE32. Past that 4-byte count, entry 4 of 8 bytes each is the security
  // directory: optional + 144 for PE32+.
  const size_t directory = optional + ((image[optional] | image[optional + 1] << 8) == 0x20B ? 108 : 92) + 4 + 4 * 8;
  // Little-endian read of four bytes; as above, the top byte is cast to keep the shift unsigned.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<uint32_t>(image[at + 3]) << 24);
  };
  // The security directory holds a file offset, not a virtual address, followed by the table size.
  const uint32_t tableAt = u32(directory), tableSize = u32(directory + 4);
  // The same image with its table moved to 3 GiB and gigabytes of zeros before it.
  const uint64_t movedTo = 3ull << 30;
  // Only the first 64 KiB, or the whole image if smaller, is kept, so no other read can be served
  // from real bytes.
  asn::Bytes headers(image.begin(), image.begin() + static_cast<ptrdiff_t>(std::min<size_t>(image.size(), 64 * 1024)));
  // The moved offset is written little-endian into the copy's directory entry; the size is left
  // alone.
  for (int i = 0; i < 4; ++i) headers[directory + i] = static_cast<uint8_t>((movedTo >> (8 * i)) & 0xFF);
  // The file ends exactly where the moved table ends: 3221225472 plus tableSize.
  const uint64_t fileSize = movedTo + tableSize;
  size_t bytesRead = 0;
  // Serves reads at or past movedTo from the original table. It counts the bytes asked for, not
  // those returned, so an over-long request still counts against the limit below.
  const crypto::ReadAt readAt = [&](uint64_t offset, size_t size) {
    bytesRead += size;
    // A read starting inside the kept headers is clipped at their end.
    if (offset < headers.size()) return asn::Bytes(headers.begin() + static_cast<ptrdiff_t>(offset),
                                                   headers.begin() + static_cast<ptrdiff_t>(std::min<uint64_t>(headers.size(), offset + size)));
    // Any other read must start at or after the table; one landing in the zeros between is a
    // failure.
    EXPECT_GE(offset, movedTo) << "read between the headers and the table";
    const uint64_t inTable = offset - movedTo;
    const auto from = image.begin() + static_cast<ptrdiff_t>(tableAt + inTable);
    // Reads are clipped at the table's end, so a request past it returns fewer bytes.
    return asn::Bytes(from, from + static_cast<ptrdiff_t>(std::min<uint64_t>(size, tableSize - inTable)));
  };
  const auto signature = crypto::embeddedSignature(fileSize, readAt);
  ASSERT_TRUE(signature);
  // The streamed result must equal the in-memory one from the unmoved image.
  EXPECT_EQ(*signature, *crypto::embeddedSignature(image));
  // The bound allows the headers plus two tables' worth, room for rereads while ruling out any
  // scan of the 3 GiB gap.
  EXPECT_LT(bytesRead, 64 * 1024 + 2 * static_cast<size_t>(tableSize));
  // A table said to run past the end of the file is none.
  EXPECT_FALSE(crypto::embeddedSignature(fileSize - 1, readAt));
}

TEST(SignedMessage, NestedSignatureOfAnExecutable) {
  const crypto::SignedMessage outer = crypto::parseSignedMessage(*crypto::embeddedSignature(fixture("pe_nested_signature.exe")));
  ASSERT_EQ(outer.signers.size(), 1u);
  const crypto::Attribute* nested = nullptr;
  for (const crypto::Attribute& attribute : outer.signers[0].unsignedAttributes)
    if (attribute.oid == "1.3.6.1.4.1.311.2.4.1") nested = &attribute;
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->values.size(), 1u);
  // The attribute value is parsed as a complete signed message of its own.
  const crypto::SignedMessage inner = crypto::parseSignedMessage(nested->values[0]);
  ASSERT_EQ(inner.signers.size(), 1u);
  EXPECT_EQ(inner.signers[0].digestAlgorithm.oid, "2.16.840.1.101.3.4.2.2");
  EXPECT_TRUE(crypto::verifySigner(inner, 0));
  // The nested message sits in an unsigned attribute, outside what the outer signer signs, so each
  // signature verifies on its own.
  EXPECT_TRUE(crypto::verifySigner(outer, 0));
}

TEST(Ctl, BothLayoutsGiveTheSameList) {
  // Two fixtures encode the same trust list in two layouts, and every field read must come out the
  // same.
  for (const char* file : {"ctl_cms_layout.stl", "ctl_pkcs7_layout.stl"}) {
    SCOPED_TRACE(file);
    const crypto::Ctl ctl = crypto::parseCtl(fixture(file));
    EXPECT_EQ(ctl.version, 0u);
    ASSERT_EQ(ctl.subjectUsages.size(), 2u);
    EXPECT_EQ(ctl.subjectUsages[0], "1.3.6.1.5.5.7.3.3");
    EXPECT_EQ(ctl.subjectUsages[1], "1.3.6.1.4.1.311.10.3.1");
    EXPECT_EQ(ctl.listIdentifier, asn::Bytes({'Z', 'e', 'n', 't', 'r', 'o', 'v', 'a', 'L', 'i', 's', 't'}));
    // The sequence number is kept as its raw integer content bytes.
    EXPECT_EQ(ctl.sequenceNumber, asn::Bytes({0x02, 0x01}));
    EXPECT_EQ(ctl.thisUpdate.year, 2020);
    EXPECT_FALSE(ctl.nextUpdate);
    EXPECT_EQ(ctl.subjectAlgorithm.oid, "1.3.14.3.2.26");
    ASSERT_EQ(ctl.entries.size(), 2u);
    EXPECT_EQ(ctl.entries[0].subjectIdentifier.size(), 20u);
    ASSERT_EQ(ctl.entries[0].attributes.size(), 1u);
    EXPECT_EQ(ctl.entries[0].attributes[0].oid, "1.3.6.1.4.1.311.12.2.1");
    EXPECT_TRUE(ctl.entries[1].attributes.empty());
    ASSERT_EQ(ctl.extensions.size(), 1u);
    EXPECT_EQ(ctl.message.certificates.size(), 2u);
    // The trust list keeps its signed message, so its signer verifies like any other.
    EXPECT_TRUE(crypto::verifySigner(ctl.message, 0));
  }
}

TEST(Ctl, PlainSignedMessageIsNotATrustList) {
  // A signed message whose content is not a trust list is refused with DerError, not read as an
  // empty list.
  EXPECT_THROW(crypto::parseCtl(fixture("signed_rsa_attached.p7s")), asn::DerError);
}

}  // namespace

namespace {

// The build's primitives with every signature checked by the portable code instead.
class PortableChecks final : public crypto::Primitives {
 public:
  // Hashing, HMAC, key derivation and decryption go straight to the default primitives; only the
  // four signature checks below are replaced.
  asn::Bytes digest(crypto::Digest d, asn::ByteView data) const override { return base().digest(d, data); }
  std::unique_ptr<crypto::DigestStream> startDigest(crypto::Digest d) const override { return base().startDigest(d); }
  asn::Bytes hmac(crypto::Digest d, asn::ByteView k, asn::ByteView data) const override { return base().hmac(d, k, data); }
  asn::Bytes pbkdf2(crypto::Digest d, asn::ByteView p, asn::ByteView s, uint32_t i, size_t n) const override {
    return base().pbkdf2(d, p, s, i, n);
  }
  asn::Bytes decryptCbc(crypto::Cipher c, asn::ByteView k, asn::ByteView iv, asn::ByteView data) const override {
    return base().decryptCbc(c, k, iv, data);
  }
  // Each check parses the DER SubjectPublicKeyInfo, extracts the key of the expected kind and
  // hands it to the portable verifier.
  bool verifyRsaPkcs1(asn::ByteView spki, crypto::Digest d, asn::ByteView hash, asn::ByteView signature) const override {
    return crypto::verifyRsaPkcs1Portable(crypto::rsaPublicKey(crypto::parseSubjectPublicKeyInfo(spki)), d, hash, signature);
  }
  bool verifyRsaPss(asn::ByteView spki, crypto::Digest d, crypto::Digest mgf1, uint32_t salt, asn::ByteView hash,
                    asn::ByteView signature) const override {
    // The PSS verifier also gets the default primitives, which the other three verifiers are not
    // given.
    return crypto::verifyRsaPssPortable(crypto::rsaPublicKey(crypto::parseSubjectPublicKeyInfo(spki)), base(), d, mgf1,
                                        salt, hash, signature);
  }
  bool verifyEcdsa(asn::ByteView spki, asn::ByteView hash, asn::ByteView signature) const override {
    return crypto::verifyEcdsaPortable(crypto::ecPublicKey(crypto::parseSubjectPublicKeyInfo(spki)), hash, signature);
  }
  bool verifyDsa(asn::ByteView spki, asn::ByteView hash, asn::ByteView signature) const override {
    return crypto::verifyDsaPortable(crypto::dsaPublicKey(crypto::parseSubjectPublicKeyInfo(spki)), hash, signature);
  }

 private:
  // Fetched on each call rather than stored, so the class holds no state.
  static const crypto::Primitives& base() { return crypto::defaultPrimitives(); }
};

TEST(SignedMessage, PortableChecksAgreeWithTheProvider) {
  // Passed as the last argument of verifySigner, so every signature check in these cases goes
  // through the portable code.
  const PortableChecks portable;
  const struct {
    const char* file;
    size_t signer;
  } cases[] = {
      {"signed_rsa_attached.p7s", 0},  {"signed_rsa_no_signed_attributes.p7s", 0}, {"signed_rsa_pss.p7s", 0},
      {"signed_dsa.p7s", 0},           {"signed_dsa1024_sha1.p7s", 0},   {"signed_ec_p384_sha384.p7s", 0},
      {"signed_ec_p521_sha512.p7s", 0}, {"signed_subject_key_identifier.p7s", 0}, {"signed_ec_p256_sha512.p7s", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const asn::Bytes der = fixture(c.file);
    // std::nullopt passes no external content, so the message's carried content is used.
    EXPECT_TRUE(crypto::verifySigner(crypto::parseSignedMessage(der), c.signer, std::nullopt, portable));
    // Changed content must fail through the digest. The flipped signature bit below must fail
    // through the signature check itself.
    EXPECT_FALSE(crypto::verifySigner(crypto::parseSignedMessage(withChangedContent(der)), c.signer, std::nullopt, portable));
    // A signature value with one bit changed.
    crypto::SignedMessage message = crypto::parseSignedMessage(der);
    // Flips the lowest bit of the last signature byte while the content and attributes stay valid.
    message.signers[c.signer].signature[message.signers[c.signer].signature.size() - 1] ^= 1;
    EXPECT_FALSE(crypto::verifySigner(message, c.signer, std::nullopt, portable));
  }
}

TEST(SignedMessage, PortableEcdsaRefusesPointsOffTheCurve) {
  const crypto::SignedMessage message = crypto::parseSignedMessage(fixture("signed_ec_p384_sha384.p7s"));
  const crypto::Certificate cert = *crypto::findSignerCertificate(message, message.signers[0]);
  crypto::EcPublicKey key = crypto::ecPublicKey(cert.publicKey);
  // Flipping the low bit of the point's last byte leaves a key the portable verifier must refuse.
  key.point.back() ^= 1;
  // The hash is 48 bytes of 0x01, the SHA-384 length. With the key refused, the verdict is false
  // whatever the hash.
  EXPECT_FALSE(crypto::verifyEcdsaPortable(key, asn::Bytes(48, 1), message.signers[0].signature));
}

}  // namespace

namespace {

TEST(SignedMessage, VerifierSharesItsWorkAcrossSigners) {
  const crypto::SignedMessage message = crypto::parseSignedMessage(fixture("signed_two_signers_rsa_ec_detached.p7s"));
  const asn::Bytes content = fixture("content.txt");
  // The verifier is built once with the detached content and then asked about each signer by
  // index.
  const crypto::SignerVerifier verifier(message, asn::ByteView(content));
  EXPECT_TRUE(verifier.verify(0));
  EXPECT_TRUE(verifier.verify(1));
  // Index 2 is past the two signers: the answer is false, not an exception.
  EXPECT_FALSE(verifier.verify(2));
  // Built without content, the verifier has nothing to digest for a detached message.
  EXPECT_FALSE(crypto::SignerVerifier(message).verify(0));  // no content to check against
}

TEST(SignedMessage, CopiesOfASignerShareTheirVerdictAndNoOtherSignerDoes) {
  // A signer info with the last byte of its signature changed, read from its
  // bytes as any signer is, between two copies of the original; each asked
  // first in turn.
  const crypto::SignedMessage base = crypto::parseSignedMessage(fixture("signed_rsa_no_signed_attributes.p7s"));
  asn::Bytes changedDer = base.signers[0].der;
  changedDer.back() ^= 1;
  crypto::SignedMessage message = base;
  // Indices 0 and 2 hold identical signers and index 1 the altered one. Whatever the verifier
  // reuses between identical signers must not carry over to index 1.
  message.signers = {base.signers[0], crypto::parseSignerInfo(changedDer), base.signers[0]};
  // A fresh verifier is built on each pass, so each index is in turn the first one asked, and no
  // order of questions may change any answer.
  for (size_t first = 0; first < message.signers.size(); ++first) {
    SCOPED_TRACE("first asked: " + std::to_string(first));
    const crypto::SignerVerifier verifier(message);
    const bool firstVerdict = verifier.verify(first);
    // Only index 1, the altered signer, is expected to fail.
    EXPECT_EQ(firstVerdict, first != 1);
    EXPECT_TRUE(verifier.verify(0));
    EXPECT_FALSE(verifier.verify(1));
    EXPECT_TRUE(verifier.verify(2));
  }
}

// Content handed out in pieces of at most pieceSize bytes, as a file is read.
crypto::ContentReader piecesOf(const asn::Bytes& content, size_t pieceSize) {
  // content is captured by reference and must outlive the reader. at counts the bytes handed out
  // so far and persists across calls because the lambda is mutable.
  return [&content, pieceSize, at = size_t{0}](uint8_t* buffer, size_t size) mutable {
    // Hands out the smallest of the request, the piece size and what remains, and 0 once all is
    // read. For 10 bytes in pieces of 7 with large requests: 7, then 3, then 0.
    const size_t count = std::min({size, pieceSize, content.size() - at});
    std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(at), count, buffer);
    at += count;
    return count;
  };
}

TEST(SignedMessage, DetachedContentDigestedInPiecesOncePerAlgorithm) {
  // Signers digesting with SHA-256, SHA-384 and SHA-512: one pass feeds all three.
  const crypto::SignedMessage message = crypto::parseSignedMessage(fixture("sign_detached_three_digests.p7s"));
  ASSERT_EQ(message.signers.size(), 3u);
  const asn::Bytes content = fixture("content.txt");
  const asn::Bytes changed = changedContent();
  // Piece sizes of 1, 7 and the whole content must all give the same digests.
  for (size_t pieceSize : {size_t{1}, size_t{7}, content.size()}) {
    SCOPED_TRACE(pieceSize);
    // One digest per distinct algorithm among the signers, 3 here, from one pass over the reader.
    const crypto::ContentDigests digests = crypto::digestContent(message, piecesOf(content, pieceSize));
    ASSERT_EQ(digests.size(), 3u);
    const crypto::SignerVerifier verifier(message, digests);
    for (size_t signer = 0; signer < 3; ++signer) EXPECT_TRUE(verifier.verify(signer)) << signer;
    // The altered content also gives three digests, none of them matching.
    const crypto::SignerVerifier wrong(message, crypto::digestContent(message, piecesOf(changed, pieceSize)));
    for (size_t signer = 0; signer < 3; ++signer) EXPECT_FALSE(wrong.verify(signer)) << signer;
  }
  // Digests of the content stand for it: a digest not among them verifies nothing.
  crypto::ContentDigests onlySha256 = crypto::digestContent(message, piecesOf(content, 64));
  // Keeps only the first digest, which the expectations below take as the SHA-256 one that signer
  // 0 uses.
  onlySha256.resize(1);
  const crypto::SignerVerifier partial(message, onlySha256);
  EXPECT_TRUE(partial.verify(0));
  // No digest is left for signer 1's algorithm, so signer 1 fails.
  EXPECT_FALSE(partial.verify(1));
  // An empty digest set verifies no signer.
  EXPECT_FALSE(crypto::SignerVerifier(message, crypto::ContentDigests{}).verify(0));
  // A read that fails is the caller's to report, not a verdict.
  EXPECT_THROW(crypto::digestContent(message, [](uint8_t*, size_t) -> size_t { throw std::runtime_error("gone"); }),
               std::runtime_error);
}

TEST(SignedMessage, SignersWithoutACarriedCertificateDoNotVerify) {
  // Thousands of signers and of certificate slots that hold no certificate (the
  // shape of a crafted file): every signer is No, and the work stays a sum.
  const asn::Bytes base = fixture("signed_rsa_attached.p7s");
  crypto::SignedMessage message = crypto::parseSignedMessage(base);
  const crypto::SignerInfo signer = message.signers[0];
  // Each slot is an empty SEQUENCE (0x30 0x00) holding no certificate, so no signer can find its
  // key.
  message.certificates.assign(3000, asn::Bytes{0x30, 0x00});
  // 3000 copies of a signer that verifies when its real certificate is present.
  message.signers.assign(3000, signer);
  const crypto::SignerVerifier verifier(message);
  size_t verified = 0;
  // verify returns bool, which adds to the count as 0 or 1.
  for (size_t i = 0; i < message.signers.size(); ++i) verified += verifier.verify(i);
  EXPECT_EQ(verified, 0u);
}

}  // namespace

namespace {

TEST(CertificateSignature, VerifiesWithTheIssuersKey) {
  const crypto::Certificate ca = crypto::parseCertificate(fixture("ca_rsa2048.der"));
  const crypto::Certificate other = crypto::parseCertificate(fixture("cert_rsa2048.der"));
  // The CA's own certificate is in the list, so it is checked against its own key; the other
  // certificates are expected to be issued by it.
  for (const char* file : {"ca_rsa2048.der", "cert_rsa2048.der", "cert_ec_p521.der", "cert_rsa_pss_signed_pss.der"}) {
    SCOPED_TRACE(file);
    const crypto::Certificate cert = crypto::parseCertificate(fixture(file));
    const std::optional<crypto::Digest> digest = crypto::signatureDigest(cert.outerSignatureAlgorithm);
    ASSERT_TRUE(digest);
    // The signature covers the DER of the to-be-signed part, so that part is what gets hashed.
    const asn::Bytes hash = crypto::defaultPrimitives().digest(*digest, cert.tbsDer);
    EXPECT_TRUE(crypto::verifySignature(ca.publicKey, cert.outerSignatureAlgorithm, std::nullopt, hash, cert.signature,
                                        crypto::defaultPrimitives()));
    // The same signature checked against another certificate's key must fail.
    EXPECT_FALSE(crypto::verifySignature(other.publicKey, cert.outerSignatureAlgorithm, std::nullopt, hash,
                                         cert.signature, crypto::defaultPrimitives()));
    // The portable checks must agree with the default provider on the same inputs.
    EXPECT_TRUE(crypto::verifySignature(ca.publicKey, cert.outerSignatureAlgorithm, std::nullopt, hash, cert.signature,
                                        PortableChecks()));
  }
}

}  // namespace
