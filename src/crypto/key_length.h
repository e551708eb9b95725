#pragma once
// The size of a public key in bits as users know it: the RSA modulus, the EC
// curve's field size, DSA's p; Ed25519 counts as 256 and Ed448 as 448.

#include "crypto/keys.h"

namespace crypto {

// 0 when the key type is unknown or the key cannot be read.
unsigned publicKeyLength(const SubjectPublicKeyInfo& spki);

}  // namespace crypto
