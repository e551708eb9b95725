#pragma once
// An X.509 certificate, decoded once; names stay as the DER of the Name.

#include <optional>

#include "crypto/keys.h"

namespace crypto {

struct Certificate {
  // As encoded (BER too): what the thumbprints hash and the signature covers.
  Bytes der;     // the whole certificate
  Bytes tbsDer;  // the signed part, for signature checks
  std::optional<uint64_t> version;  // the raw field (0 = v1); nullopt when it does not fit
  Bytes serialNumber;               // INTEGER content, most significant first
  AlgorithmIdentifier signatureAlgorithm;  // the one inside the signed part
  Bytes issuer;                            // DER of the issuer Name
  CivilTime notBefore, notAfter;           // UTC
  Bytes subject;                           // DER of the subject Name
  std::optional<Bytes> issuerUniqueId, subjectUniqueId;  // bit string bytes
  SubjectPublicKeyInfo publicKey;
  std::vector<Extension> extensions;
  AlgorithmIdentifier outerSignatureAlgorithm;
  Bytes signature;

  const Extension* findExtension(const std::string& oid) const;
  // Content of the subject key identifier extension; empty when it has none.
  Bytes subjectKeyIdentifier() const;
};

// One certificate that fills the bytes, in DER or BER (its fields then read
// as their DER would be); FormatError / DerError otherwise.
Certificate parseCertificate(ByteView der);

}  // namespace crypto
