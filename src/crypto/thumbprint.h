#pragma once
// Thumbprints as the platform shows them: digests of the whole DER encoding.

#include "crypto/primitives.h"

namespace crypto {

inline Bytes sha1Thumbprint(ByteView der, const Primitives& primitives = defaultPrimitives()) {
  return primitives.digest(Digest::Sha1, der);
}
inline Bytes md5Thumbprint(ByteView der, const Primitives& primitives = defaultPrimitives()) {
  return primitives.digest(Digest::Md5, der);
}

}  // namespace crypto
