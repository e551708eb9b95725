#pragma once
// The (r, s) of a DSA or ECDSA signature, read once for both checks.

#include <optional>

#include "crypto/bignum.h"

namespace crypto {

struct SignaturePair {
  bignum::Limbs r, s;
};

// Dss-Sig-Value ::= SEQUENCE { r INTEGER, s INTEGER } filling the bytes, with
// both numbers in 0 < n < order, in as many limbs as the order; nullopt for
// anything else, malformed DER and numbers too large for the limbs alike: such
// a signature is simply not valid.
std::optional<SignaturePair> readSignaturePair(ByteView signature, const bignum::Limbs& order);

}  // namespace crypto
