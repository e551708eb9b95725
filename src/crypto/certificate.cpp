#include "crypto/certificate.h"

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
  Certificate cert;
  DerReader outer(der);
  const asn::Element whole = outer.read(asn::kTagSequence);
  outer.expectEnd();
  DerReader seq = whole.reader();
  const asn::Element tbsElement = seq.read(asn::kTagSequence);
  cert.outerSignatureAlgorithm = readAlgorithm(seq);
  unsigned unused = 0;
  cert.signature = toBytes(seq.readBitString(&unused));
  seq.expectEnd();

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

}  // namespace crypto
