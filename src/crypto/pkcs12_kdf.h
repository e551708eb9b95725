#pragma once
// The PKCS #12 key derivation (RFC 7292 appendix B) over our digest primitive:
// CNG has no such KDF.

#include "crypto/primitives.h"

namespace crypto {

enum class Pkcs12Purpose : uint8_t { Key = 1, Iv = 2, Mac = 3 };

// password: the BMPString form (UTF-16BE with two terminating zero bytes), or
// nothing for an absent password.
Bytes pkcs12DeriveKey(const Primitives& primitives, Digest digest, ByteView password, ByteView salt,
                      uint32_t iterations, Pkcs12Purpose purpose, size_t length);

}  // namespace crypto
