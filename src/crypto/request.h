#pragma once
// A PKCS #10 certificate request.

#include <optional>

#include "crypto/keys.h"

namespace crypto {

struct CertificateRequest {
  Bytes der;
  Bytes infoDer;  // the signed CertificationRequestInfo
  std::optional<uint64_t> version;
  Bytes subject;  // DER of the Name
  SubjectPublicKeyInfo publicKey;
  std::vector<Attribute> attributes;
  AlgorithmIdentifier signatureAlgorithm;
  Bytes signature;
};

// A signed request that fills the bytes.
CertificateRequest parseCertificateRequest(ByteView der);

}  // namespace crypto
