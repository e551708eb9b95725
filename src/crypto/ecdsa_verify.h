#pragma once
// ECDSA verification on the NIST prime curves in portable code, for platforms
// whose provider lacks a curve (Wine's CNG has no P-521).

#include "crypto/keys.h"

namespace crypto {

// hash: the message digest; signature: the DER Ecdsa-Sig-Value. False for an
// unknown curve, a point not on the curve, or anything malformed.
bool verifyEcdsaPortable(const EcPublicKey& key, ByteView hash, ByteView signature);

}  // namespace crypto
