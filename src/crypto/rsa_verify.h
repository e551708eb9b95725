#pragma once
// RSA signature verification (PKCS #1 v1.5 and PSS) in portable code, behind a
// platform provider that refuses some parameter sets (PSS with a mask hash other
// than the message hash) or that disagrees with Windows.

#include "crypto/keys.h"
#include "crypto/primitives.h"

namespace crypto {

// hash: the message digest made with digest. False for anything malformed.
bool verifyRsaPkcs1Portable(const RsaPublicKey& key, Digest digest, ByteView hash, ByteView signature);
// PSS needs the digest primitive for the mask and the final comparison.
bool verifyRsaPssPortable(const RsaPublicKey& key, const Primitives& primitives, Digest digest, Digest mgf1Digest,
                          uint32_t saltLength, ByteView hash, ByteView signature);

}  // namespace crypto
