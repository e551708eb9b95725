#pragma once
// PKCS #7 / CMS ContentInfo and SignedData, read as BER: some tools write
// indefinite lengths and constructed OCTET STRINGs.
//
// Two layouts of the encapsulated content exist. CMS wraps any content in an
// OCTET STRING; PKCS #7 (Authenticode, catalog files) puts the content's own
// DER there. The signed digest covers the OCTET STRING's value in the first and
// the content octets of the element (without its tag and length) in the second.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

inline constexpr char kOidData[] = "1.2.840.113549.1.7.1";
inline constexpr char kOidSignedData[] = "1.2.840.113549.1.7.2";
inline constexpr char kOidCtl[] = "1.3.6.1.4.1.311.10.1";
inline constexpr char kOidMessageDigest[] = "1.2.840.113549.1.9.4";
inline constexpr char kOidContentType[] = "1.2.840.113549.1.9.3";

struct SignerInfo {
  uint64_t version = 0;
  // Either issuer and serial number, or a subject key identifier.
  Bytes issuer;        // DER of the Name; empty when identified by key identifier
  Bytes serialNumber;  // INTEGER content, most significant first
  Bytes subjectKeyIdentifier;
  AlgorithmIdentifier digestAlgorithm;
  std::vector<Attribute> signedAttributes;
  bool hasSignedAttributes = false;
  Bytes signedAttributesDer;  // as encoded ([0] IMPLICIT), empty when absent
  AlgorithmIdentifier signatureAlgorithm;
  Bytes signature;
  std::vector<Attribute> unsignedAttributes;
  Bytes der;  // the whole SignerInfo

  const Attribute* findSignedAttribute(const std::string& oid) const;
};

struct SignedMessage {
  Bytes der;  // the whole ContentInfo as given
  uint64_t version = 0;
  std::vector<AlgorithmIdentifier> digestAlgorithms;
  std::string contentType;  // the encapsulated content type
  // What the content parameter of a message yields: the OCTET STRING's value, or
  // the whole element for content stored in the PKCS #7 layout. nullopt when the
  // message carries no content (a detached signature).
  std::optional<Bytes> content;
  // The bytes the signers' digest covers (see the file comment).
  std::optional<Bytes> signedContent;
  bool octetStringLayout = true;  // false for the PKCS #7 layout
  std::vector<Bytes> certificates;  // DER of each certificate, in order
  std::vector<Bytes> crls;          // DER of each CRL, in order
  std::vector<SignerInfo> signers;
};

// A ContentInfo of type signedData that fills the bytes (trailing zero bytes,
// as PE files pad their signature, are allowed).
SignedMessage parseSignedMessage(ByteView der);

// The ContentInfo's type and the explicit content element, for any PKCS #7 type.
struct ContentInfo {
  std::string contentType;
  std::optional<asn::Element> content;  // the element inside [0]
};
ContentInfo parseContentInfo(ByteView der);

// A single DER/BER element from the front of the bytes, with how long it is;
// trailing bytes may follow (zero padding or anything).
size_t elementLength(ByteView bytes);

// The start of a signedData message: checks the ContentInfo, keeps the
// message's bytes and reads the version; returns the SignedData's reader placed
// at the digest algorithms.
asn::DerReader readSignedDataHead(ByteView der, SignedMessage& message);

// The content inside an EncapsulatedContentInfo's [0], in either layout: sets
// the message's content, signedContent and octetStringLayout.
void readEncapsulatedContent(asn::DerReader& inner, SignedMessage& message);

// The optional [0] certificates and [1] CRLs that follow the encapsulated
// content in a SignedData; other choices in them are skipped.
void readCertificatesAndCrls(asn::DerReader& signedData, SignedMessage& message);

// A SignerInfo; also used for counter-signatures.
SignerInfo parseSignerInfo(ByteView der);

}  // namespace crypto
