/*
 * Parses a PKCS #10 request: the signed envelope gives the algorithm and signature, then the
 * CertificationRequestInfo fields are read in order. Both the whole DER and the info DER are kept,
 * the latter being the signed bytes.
 */
#include "crypto/request.h"

namespace crypto {

using asn::DerReader;

CertificateRequest parseCertificateRequest(ByteView der) {
  CertificateRequest request;
  SignedEnvelope envelope = readSignedEnvelope(der);
  const asn::Element& whole = envelope.whole;
  const asn::Element& infoElement = envelope.signedPart;
  request.signatureAlgorithm = std::move(envelope.algorithm);
  request.signature = toBytes(envelope.signature);

  DerReader info = infoElement.reader();
  try {
    request.version = integerValue(info.readIntegerBytes());
  } catch (const FormatError&) {
    request.version.reset();
  }
  request.subject = toBytes(info.read(asn::kTagSequence).whole);
  request.publicKey = readSubjectPublicKeyInfo(info);
  // The attributes are required by the syntax but some encoders leave them out.
  if (auto attributes = info.readOptional(asn::contextTag(0))) request.attributes = readAttributes(attributes->reader());
  // Nothing may follow the attributes inside the info.
  info.expectEnd();
  request.der = toBytes(whole.whole);
  request.infoDer = toBytes(infoElement.whole);
  return request;
}

}  // namespace crypto
