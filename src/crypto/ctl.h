#pragma once
// A certificate trust list (catalog files are trust lists): the content of a
// signed message whose encapsulated type is 1.3.6.1.4.1.311.10.1, in either the
// CMS layout (content in an OCTET STRING) or the PKCS #7 layout (content inline).

#include <optional>

#include "crypto/signed_message.h"

namespace crypto {

struct CtlEntry {
  Bytes subjectIdentifier;  // as stored (for catalogs, the member's hash)
  std::vector<Attribute> attributes;
};

struct Ctl {
  std::optional<uint64_t> version;  // the raw field; 0 when absent
  std::vector<std::string> subjectUsages;
  std::optional<Bytes> listIdentifier;
  std::optional<Bytes> sequenceNumber;  // INTEGER content, most significant first
  CivilTime thisUpdate;
  std::optional<CivilTime> nextUpdate;
  AlgorithmIdentifier subjectAlgorithm;
  std::vector<CtlEntry> entries;
  std::vector<Extension> extensions;
  Bytes contentDer;       // the CertificateTrustList itself
  SignedMessage message;  // the signed message that carries it
  // False when the message's signer infos cannot be read: the list, its
  // certificates and its CRLs are still there, message.signers is empty.
  bool signersReadable = true;
};

// The CertificateTrustList structure alone.
Ctl parseCtlContent(ByteView der);
// A signed message carrying a trust list, in either layout. A list whose signer
// infos are malformed is still read, with signersReadable false.
Ctl parseCtl(ByteView der);
Ctl parseCtl(SignedMessage message);

}  // namespace crypto
