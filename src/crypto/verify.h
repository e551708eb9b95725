#pragma once
// Signature checks: a signer of a signed message against the certificates the
// message carries, and a certificate against its issuer's key.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "crypto/certificate.h"
#include "crypto/primitives.h"
#include "crypto/signed_message.h"

namespace crypto {

// True when the signer at signerIndex verifies: the digest of the content (the
// message's own, or detachedContent when given) matches the message-digest
// attribute, and the signature over the signed attributes (or over the content
// digest when there are none) verifies with the key of the signer's certificate
// found among the message's certificates. False in every other case, including
// a message without content and no detached content. For several signers of
// one message, SignerVerifier below does the shared work once.
bool verifySigner(const SignedMessage& message, size_t signerIndex,
                  std::optional<ByteView> detachedContent = std::nullopt,
                  const Primitives& primitives = defaultPrimitives());

// Content read in pieces: each call fills up to size bytes of buffer and
// returns how many it filled, 0 at the end; it throws when the content cannot
// be read.
using ContentReader = std::function<size_t(uint8_t* buffer, size_t size)>;

// Digests of a detached signature's content, one per algorithm.
using ContentDigests = std::vector<std::pair<Digest, Bytes>>;

// The digest of content for every algorithm the message's signers name, in one
// pass over its pieces: a data file of any size is never held whole. An
// algorithm the platform cannot compute is left out (its signers then do not
// verify). Failures of read propagate.
ContentDigests digestContent(const SignedMessage& message, const ContentReader& read,
                             const Primitives& primitives = defaultPrimitives());

// The same for every signer of one message: the carried certificates are parsed
// and each content digest computed once, so a message with many signers and
// many certificates costs their sum, not their product. Keeps a reference to
// the message.
class SignerVerifier {
 public:
  // detachedContent, when given, stands for the message's content (and must
  // outlive the verifier, as must the message).
  explicit SignerVerifier(const SignedMessage& message, std::optional<ByteView> detachedContent = std::nullopt,
                          const Primitives& primitives = defaultPrimitives());
  // contentDigests stand for a detached content hashed beforehand.
  SignerVerifier(const SignedMessage& message, ContentDigests contentDigests,
                 const Primitives& primitives = defaultPrimitives());
  bool verify(size_t signerIndex) const;

 private:
  // The first certificate that names the signer, found through the indexes.
  const Certificate* signerCertificate(const SignerInfo& signer) const;
  const Bytes& contentDigest(Digest digest) const;
  bool check(const SignerInfo& signer) const;

  const SignedMessage& message_;
  std::optional<ByteView> content_;
  const Primitives& primitives_;
  void parseCertificates();

  std::vector<Certificate> certificates_;  // those that parse, in order
  // Positions in certificates_ of the first certificate of each issuer and
  // serial number, and of each key identifier (made when a signer first asks).
  std::unordered_map<std::string, size_t> byIssuerSerial_;
  mutable std::optional<std::unordered_map<std::string, size_t>> byKeyIdentifier_;
  bool digestsOnly_ = false;  // no content: only the digests given
  mutable ContentDigests digests_;
  // Verdicts by the signer info's bytes (views into the message).
  mutable std::unordered_map<std::string_view, bool> verdicts_;
};

// The first certificate among the message's that the signer names (issuer and
// serial number, or key identifier as crypto/key_identifier.h takes it);
// nullopt when none does.
std::optional<Certificate> findSignerCertificate(const SignedMessage& message, const SignerInfo& signer);

// A signature by the holder of spki over data with the given algorithm (the
// signature algorithm identifier; digest gives the hash where the identifier
// names only the key type).
bool verifySignature(const SubjectPublicKeyInfo& spki, const AlgorithmIdentifier& signatureAlgorithm,
                     std::optional<Digest> digest, ByteView hash, ByteView signature, const Primitives& primitives);

// The hash a signature algorithm identifier implies; nullopt when it names only the key type.
std::optional<Digest> signatureDigest(const AlgorithmIdentifier& signatureAlgorithm);

}  // namespace crypto
