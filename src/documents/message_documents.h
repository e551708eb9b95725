#pragma once
// The documents a signed message yields: the certificates and CRLs it carries,
// and its signature document with its signers matched to those certificates.

#include <cstdint>
#include <string>

#include "crypto/signed_message.h"

namespace zentrova {

class TDocuments;
class TSign;

// How a signer names its certificate, in the texts the certificate records
// hold: the issuer's full name and the serial number in hex. Signers are
// matched by text.
std::wstring IssuerText(asn::ByteView issuerName);
std::wstring SerialText(asn::ByteView serialNumber);

// A certificate or CRL appended to its list; one that does not parse is
// skipped, as the platform skips contexts it cannot create.
void AddCertificate(TDocuments& documents, asn::ByteView der, const std::wstring& friendlyName = {});
void AddCrl(TDocuments& documents, asn::ByteView der);

// The certificates and CRLs a message or trust list carries, in its order.
void LoadCertFromMsg(TDocuments& documents, const crypto::SignedMessage& message);

// Marks the certificates that belong to the signers (same issuer and serial
// number, compared as text, or same key identifier) and names the signers and
// the counter-signers from them; when several match, the last one names.
void MatchCert(TDocuments& documents, TSign& sign);

// The message's certificates and CRLs, then its signature document (which adds
// those of its time-stamp tokens and nested signatures) with contentType, its
// signers matched. A message without signers (certificates only) has no
// signature document; failures of building it or of matching are swallowed.
void LoadSignedMessage(TDocuments& documents, const crypto::SignedMessage& message, uint32_t contentType);

}  // namespace zentrova
