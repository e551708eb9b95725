#pragma once
// RC2 (RFC 2268) CBC decryption, our own: legacy PKCS #12 files use it and CNG
// does not offer it everywhere.

#include "crypto/x509_common.h"

namespace crypto {

// Decrypts whole 8-byte blocks; the padding stays. effectiveBits is the
// "effective key bits" of RFC 2268 (40 or 128 in PKCS #12 files).
Bytes rc2DecryptCbc(ByteView key, unsigned effectiveBits, ByteView iv, ByteView data);

}  // namespace crypto
