/*
 * Reads the DER (r, s) pair of a DSA or ECDSA signature into limbs sized to the group order. Every
 * DER error, oversized number or out-of-range value becomes nullopt rather than an exception.
 */
#include "crypto/signature_pair.h"

#include "crypto/keys.h"

namespace crypto {

using namespace bignum;

std::optional<SignaturePair> readSignaturePair(ByteView signature, const Limbs& order) {
  try {
    asn::DerReader outer(signature);
    asn::DerReader seq = outer.readSequence();
    outer.expectEnd();
    const Bytes rBytes = unsignedInteger(seq.readIntegerBytes());
    const Bytes sBytes = unsignedInteger(seq.readIntegerBytes());
    seq.expectEnd();
    const size_t limbs = order.size();
    // Checks lengths against the limb capacity before conversion, so no number is silently cut. An
    // order of 8 limbs allows at most 32 bytes.
    if (rBytes.size() > limbs * sizeof(uint32_t) || sBytes.size() > limbs * sizeof(uint32_t)) return std::nullopt;
    SignaturePair pair{fromBytes(rBytes, limbs), fromBytes(sBytes, limbs)};
    // Zero and any value at or above the order are rejected.
    const auto inRange = [&](const Limbs& n) { return !isZero(n) && compare(n, order) < 0; };
    if (!inRange(pair.r) || !inRange(pair.s)) return std::nullopt;
    return pair;
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

}  // namespace crypto
