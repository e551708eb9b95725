#pragma once
// An X.509 certificate revocation list.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

struct CrlEntry {
  Bytes serialNumber;  // INTEGER content, most significant first
  CivilTime revocationDate;
  std::vector<Extension> extensions;
};

struct Crl {
  Bytes der;
  std::optional<uint64_t> version;  // the raw field; absent in a v1 list (0)
  AlgorithmIdentifier signatureAlgorithm;
  Bytes issuer;  // DER of the Name
  CivilTime thisUpdate;
  std::optional<CivilTime> nextUpdate;
  std::vector<CrlEntry> entries;
  std::vector<Extension> extensions;
  Bytes signature;
};

Crl parseCrl(ByteView der);

}  // namespace crypto
