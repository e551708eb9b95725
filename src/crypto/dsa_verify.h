#pragma once
// DSA signature verification in portable code, for the platforms whose provider
// takes only FIPS 186-2 keys (1024-bit p, 160-bit q): Wine's CNG refuses the
// larger FIPS 186-3 key blobs that Windows accepts.

#include "crypto/keys.h"

namespace crypto {


// hash: the message digest (cut to q's size as FIPS 186 says); signature: the
// DER Dss-Sig-Value. False for anything malformed.
bool verifyDsaPortable(const DsaPublicKey& key, ByteView hash, ByteView signature);

}  // namespace crypto
