// Classification, then every structure parser on what it found, then signature
// checks and the name forms of every name met on the way.
#include <cstddef>
#include <cstdint>

#include "crypto/certificate.h"
#include "crypto/classify.h"
#include "crypto/crl.h"
#include "crypto/dsa_verify.h"
#include "crypto/ecdsa_verify.h"
#include "crypto/ctl.h"
#include "crypto/key_length.h"
#include "crypto/keys.h"
#include "crypto/pfx.h"
#include "crypto/request.h"
#include "crypto/rsa_verify.h"
#include "crypto/signed_message.h"
#include "crypto/verify.h"
#include "decoding/names.h"
#include "fuzz_platform.h"

namespace {

// Runs one step and swallows only DerError and PfxError, so one malformed structure does not stop
// the others; any other exception escapes to the fuzzer.
template <typename Parse>
void quietly(Parse parse) {
  try {
    parse();
  } catch (const asn::DerError&) {
  } catch (const crypto::PfxError&) {
  }
}

// Names are built as subject names (the true argument), and the result is discarded.
void names(asn::ByteView name) { (void)asn::BuildNameForms(name, true); }

void certificate(asn::ByteView der) {
  // One handler for the whole certificate: a throw while building the issuer names also skips the
  // subject and the key.
  quietly([&] {
    const crypto::Certificate cert = crypto::parseCertificate(der);
    names(cert.issuer);
    names(cert.subject);
    (void)crypto::publicKeyLength(cert.publicKey);
    (void)cert.subjectKeyIdentifier();
  });
}

void crl(asn::ByteView der) {
  quietly([&] { names(crypto::parseCrl(der).issuer); });
}

// The portable checks that stand in for a platform provider, on whatever key
// and signature the message holds.
void portableChecks(const crypto::SignedMessage& message, const crypto::SignerInfo& signer) {
  const std::optional<crypto::Certificate> cert = crypto::findSignerCertificate(message, signer);
  if (!cert) return;
  // A fixed 32-byte digest, not one computed from the content; the checks run on whatever key and
  // signature the message holds, and their results are discarded.
  const asn::Bytes hash(32, 0x5A);
  // Each algorithm has its own handler, so a key that fails to parse as one type still reaches the
  // next check.
  quietly([&] { (void)crypto::verifyEcdsaPortable(crypto::ecPublicKey(cert->publicKey), hash, signer.signature); });
  quietly([&] { (void)crypto::verifyDsaPortable(crypto::dsaPublicKey(cert->publicKey), hash, signer.signature); });
  quietly([&] {
    const crypto::RsaPublicKey key = crypto::rsaPublicKey(cert->publicKey);
    (void)crypto::verifyRsaPkcs1Portable(key, crypto::Digest::Sha256, hash, signer.signature);
    (void)crypto::verifyRsaPssPortable(key, crypto::defaultPrimitives(), crypto::Digest::Sha256, crypto::Digest::Sha1, 32,
                                       hash, signer.signature);
  });
}

void message(asn::ByteView der) {
  quietly([&] {
    const crypto::SignedMessage message = crypto::parseSignedMessage(der);
    for (const asn::Bytes& cert : message.certificates) certificate(cert);
    for (const asn::Bytes& list : message.crls) crl(list);
    // attached verifies with the message alone; detached also passes the whole raw input as the
    // signed content.
    const crypto::SignerVerifier attached(message);
    const crypto::SignerVerifier detached(message, der);
    for (size_t i = 0; i < message.signers.size(); ++i) {
      names(message.signers[i].issuer);
      (void)attached.verify(i);
      (void)detached.verify(i);
      portableChecks(message, message.signers[i]);
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::installFuzzPlatform();
  const asn::ByteView bytes(data, size);
  std::optional<crypto::Classification> found;
  // found stays empty both when classify throws and when it recognises nothing.
  quietly([&] { found = crypto::classify(bytes); });
  if (!found) {
    // What the loader tries on unrecognised input: keys.
    quietly([&] { (void)crypto::parsePrivateKeyInfo(bytes); });
    quietly([&] { (void)crypto::parseRsaPrivateKey(bytes); });
    quietly([&] { (void)crypto::publicKeyLength(crypto::parseSubjectPublicKeyInfo(bytes)); });
    return 0;
  }
  quietly([&] {
    // Certificates and CRLs each have their own handler, so a throw in one list does not skip the
    // other.
    for (const crypto::StoreItem& item : crypto::certificatesOf(*found)) certificate(item.der);
  });
  quietly([&] {
    for (const crypto::StoreItem& item : crypto::crlsOf(*found)) crl(item.der);
  });
  switch (found->contentType) {
    case crypto::ContentType::Ctl:
      quietly([&] { (void)crypto::parseCtl(found->object); });
      // A CTL is also walked as a signed message.
      [[fallthrough]];
    case crypto::ContentType::Pkcs7Signed:
    case crypto::ContentType::Pkcs7SignedEmbedded:
      message(found->object);
      break;
    case crypto::ContentType::Pkcs10:
      quietly([&] { names(crypto::parseCertificateRequest(found->object).subject); });
      break;
    case crypto::ContentType::Pfx: {
      crypto::PfxLimits limits;
      // Caps the iteration count read from the input so that a mutated value cannot stall the run.
      limits.maxIterations = 4096;
      // The fixtures' password, so that mutated seeds can get past decryption.
      quietly([&] { (void)crypto::importPfx(found->object, u"Zentrova-pass1", crypto::defaultPrimitives(), limits); });
      break;
    }
    default:
      break;
  }
  return 0;
}
