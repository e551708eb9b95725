#pragma once
// The embedded signature of a signed executable: the first PKCS #7 entry in the
// security directory of a PE file.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

// True when the bytes start like a PE image (MZ header pointing at "PE\0\0").
bool isPeImage(ByteView file);

// The PKCS #7 signed message of the first WIN_CERTIFICATE entry of type
// PKCS_SIGNED_DATA, without the entry's padding; nullopt when the file is not a
// PE image or carries no such entry (or its directory points outside the file).
std::optional<Bytes> embeddedSignature(ByteView file);

}  // namespace crypto
