#include "crypto/certificate.h"

#include "decoding/definite_length.h"

namespace crypto {

using asn::DerReader;

namespace {

std::optional<uint64_t> smallInteger(ByteView content) {
  try {
    return integerValue(content);
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

// The fields of a DER certificate that fills the bytes.
Certificate parseDerCertificate(ByteView der) {
  Certificate cert;
  SignedEnvelope envelope = readSignedEnvelope(der);
  const asn::Element& whole = envelope.whole;
  const asn::Element& tbsElement = envelope.signedPart;
  cert.outerSignatureAlgorithm = std::move(envelope.algorithm);
  cert.signature = toBytes(envelope.signature);

  DerReader tbs = tbsElement.reader();
  cert.version = 0;
  if (auto version = tbs.readOptional(asn::contextTag(0))) {
    DerReader inner = version->reader();
    cert.version = smallInteger(inner.readIntegerBytes());
    inner.expectEnd();
  }
  cert.serialNumber = toBytes(tbs.readIntegerBytes());
  cert.signatureAlgorithm = readAlgorithm(tbs);
  cert.issuer = toBytes(tbs.read(asn::kTagSequence).whole);
  DerReader validity = tbs.readSequence();
  cert.notBefore = readTime(validity);
  cert.notAfter = readTime(validity);
  validity.expectEnd();
  cert.subject = toBytes(tbs.read(asn::kTagSequence).whole);
  cert.publicKey = readSubjectPublicKeyInfo(tbs);
  // Unique identifiers are IMPLICIT BIT STRINGs; some encoders set the constructed bit.
  for (unsigned number : {1u, 2u}) {
    std::optional<asn::Element> id = tbs.readOptional(asn::contextTag(number, false));
    if (!id) continue;
    if (id->content.empty() || id->content[0] > 7) fail("malformed unique identifier");
    (number == 1 ? cert.issuerUniqueId : cert.subjectUniqueId) = toBytes(id->content.subspan(1));
  }
  if (auto extensions = tbs.readOptional(asn::contextTag(3))) {
    DerReader inner = extensions->reader();
    cert.extensions = readExtensions(inner);
    inner.expectEnd();
  }
  tbs.expectEnd();
  cert.der = toBytes(whole.whole);
  cert.tbsDer = toBytes(tbsElement.whole);
  return cert;
}

// Whether reading failed on what BER allows and DER does not: an indefinite
// length or a constructed OCTET STRING.
bool isBerOnly(const asn::DerError& error) {
  return error.kind() == asn::DerErrorKind::BadLength ||
         (error.kind() == asn::DerErrorKind::UnexpectedTag &&
          error.actualTag() == (asn::kTagOctetString | asn::kConstructed));
}

// The outline of a certificate in BER: a SEQUENCE of two SEQUENCEs and a BIT
// STRING. Checked before anything is copied, so that other BER objects (a
// streamed signed message of many megabytes) are not copied for nothing.
bool hasCertificateOutline(ByteView ber) {
  try {
    DerReader outer(ber, asn::Encoding::Ber);
    DerReader seq = outer.readSequence();
    outer.expectEnd();
    (void)seq.read(asn::kTagSequence);
    (void)seq.read(asn::kTagSequence);
    (void)seq.read(asn::kTagBitString);
    seq.expectEnd();
    return true;
  } catch (const asn::DerError&) {
    return false;
  }
}

}  // namespace

const Extension* Certificate::findExtension(const std::string& oid) const {
  for (const Extension& extension : extensions)
    if (extension.oid == oid) return &extension;
  return nullptr;
}

Bytes Certificate::subjectKeyIdentifier() const {
  const Extension* extension = findExtension("2.5.29.14");
  if (!extension) return {};
  try {
    return octetStringValue(extension->value);
  } catch (const asn::DerError&) {
    return {};
  }
}

Certificate parseCertificate(ByteView der) {
  try {
    return parseDerCertificate(der);
  } catch (const asn::DerError& error) {
    if (!isBerOnly(error) || !hasCertificateOutline(der)) throw;
  }
  // The platform takes BER certificates. Their fields are read from a copy
  // with definite lengths; the encoding and the signed part stay as given,
  // because the platform hashes the certificate and checks its signature over
  // the bytes as they were encoded.
  Certificate cert = parseDerCertificate(asn::DefiniteLengthCopy(der));
  DerReader outer(der, asn::Encoding::Ber);
  cert.tbsDer = toBytes(outer.readSequence().read(asn::kTagSequence).whole);
  cert.der = toBytes(der);
  return cert;
}

}  // namespace crypto
