/*
 * Checks signatures. verifySignature resolves a scheme from the signature algorithm and the key's
 * algorithm, then calls the matching primitive. SignerVerifier parses a message's certificates
 * once, indexes them by issuer and serial number (and lazily by key identifier), and caches each
 * content digest and each signer's verdict. For every signer, check compares the message-digest
 * attribute with the content digest, hashes the signed attributes, finds the signer's certificate
 * and verifies. digestContent computes content digests in one streamed pass for the constructor
 * that takes them.
 */
#include "crypto/verify.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

#include "crypto/key_identifier.h"
#include "crypto/keys.h"

namespace crypto {

using asn::DerReader;

namespace {

enum class Scheme { Unknown, RsaPkcs1, RsaPss, Ecdsa, Dsa };

struct SignatureOid {
  const char* oid;
  Scheme scheme;
  std::optional<Digest> digest;
};

// Entries whose digest is nullopt name only a key type, so the hash must come from the caller or,
// for PSS, from the parameters.
const SignatureOid kSignatureOids[] = {
    {"1.2.840.113549.1.1.1", Scheme::RsaPkcs1, std::nullopt},
    {"1.2.840.113549.1.1.4", Scheme::RsaPkcs1, Digest::Md5},
    {"1.2.840.113549.1.1.5", Scheme::RsaPkcs1, Digest::Sha1},
    {"1.3.14.3.2.29", Scheme::RsaPkcs1, Digest::Sha1},
    {"1.2.840.113549.1.1.14", Scheme::RsaPkcs1, Digest::Sha224},
    {"1.2.840.113549.1.1.11", Scheme::RsaPkcs1, Digest::Sha256},
    {"1.2.840.113549.1.1.12", Scheme::RsaPkcs1, Digest::Sha384},
    {"1.2.840.113549.1.1.13", Scheme::RsaPkcs1, Digest::Sha512},
    {"1.2.840.113549.1.1.10", Scheme::RsaPss, std::nullopt},
    {"1.2.840.10045.2.1", Scheme::Ecdsa, std::nullopt},
    {"1.2.840.10045.4.1", Scheme::Ecdsa, Digest::Sha1},
    {"1.2.840.10045.4.3.1", Scheme::Ecdsa, Digest::Sha224},
    {"1.2.840.10045.4.3.2", Scheme::Ecdsa, Digest::Sha256},
    {"1.2.840.10045.4.3.3", Scheme::Ecdsa, Digest::Sha384},
    {"1.2.840.10045.4.3.4", Scheme::Ecdsa, Digest::Sha512},
    {"1.2.840.10040.4.1", Scheme::Dsa, std::nullopt},
    {"1.2.840.10040.4.3", Scheme::Dsa, Digest::Sha1},
    {"2.16.840.1.101.3.4.3.1", Scheme::Dsa, Digest::Sha224},
    {"2.16.840.1.101.3.4.3.2", Scheme::Dsa, Digest::Sha256},
};

// A linear scan of the small table; nullptr for an OID it does not list.
const SignatureOid* findSignatureOid(const std::string& oid) {
  for (const SignatureOid& entry : kSignatureOids)
    if (oid == entry.oid) return &entry;
  return nullptr;
}

Scheme schemeOfKey(const SubjectPublicKeyInfo& spki) {
  const std::string& oid = spki.algorithm.oid;
  if (oid == kOidRsaEncryption) return Scheme::RsaPkcs1;
  if (oid == kOidRsaPss) return Scheme::RsaPss;
  if (oid == kOidEcPublicKey) return Scheme::Ecdsa;
  if (oid == kOidDsa) return Scheme::Dsa;
  return Scheme::Unknown;
}

struct PssParameters {
  Digest digest = Digest::Sha1;
  Digest mgf1Digest = Digest::Sha1;
  uint32_t saltLength = 20;
};

std::optional<Digest> hashOfAlgorithm(DerReader& reader) {
  return digestFromOid(readAlgorithm(reader).oid);
}

// RSASSA-PSS-params; every field has a default (SHA-1, MGF1 with SHA-1, 20).
PssParameters readPssParameters(ByteView der) {
  PssParameters params;
  // Empty parameters or an explicit NULL mean every default applies.
  if (der.empty()) return params;
  DerReader outer(der);
  if (outer.nextIs(asn::kTagNull)) return params;
  DerReader seq = outer.readSequence();
  if (auto hash = seq.readOptional(asn::contextTag(0))) {
    DerReader inner = hash->reader();
    auto digest = hashOfAlgorithm(inner);
    if (!digest) fail("unknown PSS hash");
    params.digest = *digest;
    params.mgf1Digest = *digest;  // replaced below when given
  }
  if (auto mgf = seq.readOptional(asn::contextTag(1))) {
    DerReader inner = mgf->reader();
    const AlgorithmIdentifier mgfAlgorithm = readAlgorithm(inner);
    // Only MGF1 is accepted, and its parameters are themselves an algorithm identifier naming the
    // hash.
    if (mgfAlgorithm.oid != "1.2.840.113549.1.1.8") fail("unknown mask generation function");
    DerReader mgfParams(mgfAlgorithm.parameters);
    auto digest = hashOfAlgorithm(mgfParams);
    if (!digest) fail("unknown MGF1 hash");
    params.mgf1Digest = *digest;
  } else {
    params.mgf1Digest = Digest::Sha1;
  }
  if (auto salt = seq.readOptional(asn::contextTag(2))) {
    DerReader inner = salt->reader();
    const uint64_t length = integerValue(inner.readIntegerBytes());
    // The salt length is capped at 1024 so that the narrowing to uint32_t below cannot lose bits.
    if (length > 1024) fail("PSS salt too long");
    params.saltLength = static_cast<uint32_t>(length);
  }
  return params;
}

bool sameBytes(ByteView a, ByteView b) { return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()); }

}  // namespace

std::optional<Digest> signatureDigest(const AlgorithmIdentifier& signatureAlgorithm) {
  const SignatureOid* entry = findSignatureOid(signatureAlgorithm.oid);
  // The table gives a hash directly for most OIDs; only RSA-PSS has to read its parameters.
  if (entry && entry->digest) return entry->digest;
  if (signatureAlgorithm.oid == kOidRsaPss) {
    try {
      return readPssParameters(signatureAlgorithm.parameters).digest;
    } catch (const asn::DerError&) {
    }
  }
  return std::nullopt;
}

bool verifySignature(const SubjectPublicKeyInfo& spki, const AlgorithmIdentifier& signatureAlgorithm,
                     std::optional<Digest> digest, ByteView hash, ByteView signature, const Primitives& primitives) {
  try {
    const SignatureOid* entry = findSignatureOid(signatureAlgorithm.oid);
    Scheme scheme = entry ? entry->scheme : Scheme::Unknown;
    const Scheme keyScheme = schemeOfKey(spki);
    // The signature algorithm may name only the key type; the key then decides.
    if (scheme == Scheme::Unknown || (scheme == Scheme::RsaPkcs1 && keyScheme == Scheme::RsaPss)) scheme = keyScheme;
    // A digest passed by the caller wins; the table's digest only fills a gap.
    if (!digest && entry) digest = entry->digest;
    switch (scheme) {
      case Scheme::RsaPkcs1:
        if (keyScheme != Scheme::RsaPkcs1 && keyScheme != Scheme::RsaPss) return false;
        return digest && primitives.verifyRsaPkcs1(spki.der, *digest, hash, signature);
      case Scheme::RsaPss: {
        if (keyScheme != Scheme::RsaPkcs1 && keyScheme != Scheme::RsaPss) return false;
        const ByteView paramDer = signatureAlgorithm.oid == kOidRsaPss ? ByteView(signatureAlgorithm.parameters)
                                                                        : ByteView(spki.algorithm.parameters);
        const PssParameters params = readPssParameters(paramDer);
        // A hash whose length does not match the PSS digest fails here instead of in the
        // primitive.
        if (hash.size() != digestSize(params.digest)) return false;
        return primitives.verifyRsaPss(spki.der, params.digest, params.mgf1Digest, params.saltLength, hash, signature);
      }
      case Scheme::Ecdsa:
        return keyScheme == Scheme::Ecdsa && primitives.verifyEcdsa(spki.der, hash, signature);
      case Scheme::Dsa:
        return keyScheme == Scheme::Dsa && primitives.verifyDsa(spki.der, hash, signature);
      case Scheme::Unknown:
        return false;
    }
  } catch (const asn::DerError&) {
  } catch (const PrimitiveError&) {
  }
  return false;
}

namespace {

// Treats raw bytes as a std::string so they can serve as an unordered_map key.
std::string keyOf(ByteView bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// Issuer and serial number as one key; the issuer's size first, so that no two
// pairs give the same key.
std::string issuerSerialKey(ByteView issuer, ByteView serialNumber) {
  // For example, issuer "AB" with serial "C" gives "2:ABC", while issuer "A" with serial "BC"
  // gives "1:ABC".
  std::string key = std::to_string(issuer.size()) + ':';
  key += keyOf(issuer);
  key += keyOf(serialNumber);
  return key;
}

bool names(const Certificate& cert, const SignerInfo& signer, const Primitives& primitives) {
  // A signer that carries an issuer is matched only by issuer and serial number; the key
  // identifier is used only when the issuer is empty.
  if (!signer.issuer.empty())
    return sameBytes(cert.issuer, signer.issuer) && sameBytes(cert.serialNumber, signer.serialNumber);
  return !signer.subjectKeyIdentifier.empty() &&
         sameBytes(keyIdentifier(cert, primitives), signer.subjectKeyIdentifier);
}

}  // namespace

std::optional<Certificate> findSignerCertificate(const SignedMessage& message, const SignerInfo& signer) {
  for (const Bytes& der : message.certificates) {
    // Parses every certificate on each call, with no caching; SignerVerifier is the cached form of
    // this search.
    try {
      Certificate cert = parseCertificate(der);
      if (names(cert, signer, defaultPrimitives())) return cert;
    } catch (const asn::DerError&) {
    }
  }
  return std::nullopt;
}

SignerVerifier::SignerVerifier(const SignedMessage& message, std::optional<ByteView> detachedContent,
                               const Primitives& primitives)
    : message_(message), content_(detachedContent), primitives_(primitives) {
  // Detached content, when given, takes precedence over the message's own content.
  if (!content_ && message.signedContent) content_ = ByteView(*message.signedContent);
  parseCertificates();
}

SignerVerifier::SignerVerifier(const SignedMessage& message, ContentDigests contentDigests,
                               const Primitives& primitives)
    : message_(message), primitives_(primitives), digestsOnly_(true), digests_(std::move(contentDigests)) {
  // content_ stays empty, so contentDigest can answer only for the algorithms in contentDigests.
  parseCertificates();
}

void SignerVerifier::parseCertificates() {
  // A certificate the message repeats is never the first to name a signer:
  // each distinct one is parsed once.
  std::unordered_set<std::string_view> seen;
  for (const Bytes& der : message_.certificates) {
    // The views point into message_.certificates, which must outlive this call, and they do
    // because the verifier keeps a reference to the message.
    if (!seen.insert(std::string_view(reinterpret_cast<const char*>(der.data()), der.size())).second) continue;
    try {
      certificates_.push_back(parseCertificate(der));
    } catch (const asn::DerError&) {
    }
  }
  for (size_t i = 0; i < certificates_.size(); ++i)
    byIssuerSerial_.emplace(issuerSerialKey(certificates_[i].issuer, certificates_[i].serialNumber), i);
}

const Certificate* SignerVerifier::signerCertificate(const SignerInfo& signer) const {
  if (!signer.issuer.empty()) {
    const auto found = byIssuerSerial_.find(issuerSerialKey(signer.issuer, signer.serialNumber));
    return found == byIssuerSerial_.end() ? nullptr : &certificates_[found->second];
  }
  if (signer.subjectKeyIdentifier.empty()) return nullptr;
  if (!byKeyIdentifier_) {
    // Made on the first signer named so: the fallback hashes every key.
    byKeyIdentifier_.emplace();
    for (size_t i = 0; i < certificates_.size(); ++i) {
      const Bytes identifier = keyIdentifier(certificates_[i], primitives_);
      // Certificates with no identifier are left out, and emplace keeps the first certificate for
      // a repeated identifier.
      if (!identifier.empty()) byKeyIdentifier_->emplace(keyOf(identifier), i);
    }
  }
  const auto found = byKeyIdentifier_->find(keyOf(signer.subjectKeyIdentifier));
  return found == byKeyIdentifier_->end() ? nullptr : &certificates_[found->second];
}

const Bytes& SignerVerifier::contentDigest(Digest digest) const {
  for (const auto& [cachedDigest, value] : digests_)
    if (cachedDigest == digest) return value;
  // In digest-only mode, an algorithm that was not precomputed throws, and check turns that into
  // false.
  if (!content_) throw PrimitiveError("no digest of the content");
  // Each algorithm is hashed over the content at most once per verifier.
  digests_.emplace_back(digest, primitives_.digest(digest, *content_));
  return digests_.back().second;
}

bool SignerVerifier::verify(size_t signerIndex) const {
  // Without content or precomputed digests, nothing can match the message-digest attribute.
  if (signerIndex >= message_.signers.size() || (!content_ && !digestsOnly_)) return false;
  const SignerInfo& signer = message_.signers[signerIndex];
  // The verdict follows from the signer info's bytes, the message's
  // certificates and the content alone: a copy of a signer is not checked again.
  const std::string_view bytes(reinterpret_cast<const char*>(signer.der.data()), signer.der.size());
  // Without bytes there is no key for the cache, so such a signer is checked every time.
  if (bytes.empty()) return check(signer);  // one made by hand, not read from bytes
  if (const auto known = verdicts_.find(bytes); known != verdicts_.end()) return known->second;
  const bool verified = check(signer);
  verdicts_.emplace(bytes, verified);
  return verified;
}

bool SignerVerifier::check(const SignerInfo& signer) const {
  try {
    const std::optional<Digest> digest = digestFromOid(signer.digestAlgorithm.oid);
    if (!digest) return false;
    const Bytes& contentHash = contentDigest(*digest);
    Bytes signedHash;
    if (signer.hasSignedAttributes) {
      const Attribute* messageDigest = signer.findSignedAttribute(kOidMessageDigest);
      // Exactly one message-digest value is required; a missing or repeated value fails.
      if (!messageDigest || messageDigest->values.size() != 1) return false;
      if (!sameBytes(octetStringValue(messageDigest->values[0]), contentHash)) return false;
      // The signature covers the attributes as a SET OF, not as the [0] they are stored under.
      Bytes attributes = signer.signedAttributesDer;
      // Only the first tag byte changes, from the implicit [0] tag to the SET tag; the length and
      // content stay as stored.
      attributes[0] = asn::kTagSet;
      signedHash = primitives_.digest(*digest, attributes);
    } else {
      // Without signed attributes, the signature is over the content digest itself.
      signedHash = contentHash;
    }
    const Certificate* cert = signerCertificate(signer);
    if (!cert) return false;
    return verifySignature(cert->publicKey, signer.signatureAlgorithm, digest, signedHash, signer.signature, primitives_);
  } catch (const asn::DerError&) {
  } catch (const PrimitiveError&) {
  }
  return false;
}

ContentDigests digestContent(const SignedMessage& message, const ContentReader& read, const Primitives& primitives) {
  std::vector<std::pair<Digest, std::unique_ptr<DigestStream>>> streams;
  for (const SignerInfo& signer : message.signers) {
    const std::optional<Digest> digest = digestFromOid(signer.digestAlgorithm.oid);
    // Signers that share an algorithm share one stream, and unknown algorithms are skipped.
    if (!digest || std::any_of(streams.begin(), streams.end(), [&](const auto& s) { return s.first == *digest; }))
      continue;
    try {
      // An algorithm the primitives cannot start is left out, so signers using it fail later in
      // contentDigest.
      streams.emplace_back(*digest, primitives.startDigest(*digest));
    } catch (const PrimitiveError&) {
    }
  }
  // Large enough that a piece costs far more than its call, small enough to
  // stay out of the way of the window's own memory.
  Bytes piece(1 << 20);
  for (size_t size; (size = read(piece.data(), piece.size())) > 0;) {
    // The clamp keeps a reader that reports more than it was given from reading past the buffer.
    const ByteView filled(piece.data(), std::min(size, piece.size()));
    for (auto& [digest, stream] : streams) stream->update(filled);
  }
  ContentDigests digests;
  for (auto& [digest, stream] : streams) digests.emplace_back(digest, stream->finish());
  return digests;
}

bool verifySigner(const SignedMessage& message, size_t signerIndex, std::optional<ByteView> detachedContent,
                  const Primitives& primitives) {
  // A verifier built for a single call; callers checking several signers should keep one
  // SignerVerifier.
  return SignerVerifier(message, detachedContent, primitives).verify(signerIndex);
}

}  // namespace crypto
