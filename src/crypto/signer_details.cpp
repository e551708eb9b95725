/*
 * Decodes the values of signer attributes: signing time, legacy counter-signature and nested
 * signature. Each decoder turns DER errors into nullopt instead of throwing.
 */
#include "crypto/signer_details.h"

namespace crypto {

std::optional<CivilTime> decodeSigningTime(ByteView value) {
  try {
    asn::DerReader reader(value);
    const CivilTime time = readTime(reader);
    // The time must fill the value exactly.
    reader.expectEnd();
    return time;
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

std::optional<CounterSignature> decodeCounterSignature(ByteView value) {
  std::optional<SignerInfo> signer;
  try {
    signer = parseSignerInfo(value);
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
  const Attribute* signingTime = signer->findSignedAttribute(kOidSigningTime);
  // Only the first value of the first signing-time attribute is used; without one the result is
  // nullopt.
  if (!signingTime || signingTime->values.empty()) return std::nullopt;
  const std::optional<CivilTime> time = decodeSigningTime(signingTime->values.front());
  if (!time) return std::nullopt;
  // The issuer is empty when the counter-signer is identified by a subject key identifier.
  return CounterSignature{*time, signer->serialNumber, signer->issuer};
}

std::optional<SignedMessage> decodeNestedSignature(ByteView value) {
  try {
    return parseSignedMessage(value);
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

}  // namespace crypto
