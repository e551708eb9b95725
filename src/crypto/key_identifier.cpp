/*
 * Returns the subject key identifier extension when present, else the SHA-1 of the key bits, or an
 * empty result if hashing throws PrimitiveError.
 */
#include "crypto/key_identifier.h"

namespace crypto {

Bytes keyIdentifier(const Certificate& cert, const Primitives& primitives) {
  Bytes identifier = cert.subjectKeyIdentifier();
  if (!identifier.empty()) return identifier;
  try {
    return primitives.digest(Digest::Sha1, cert.publicKey.key);
  } catch (const PrimitiveError&) {
    return {};
  }
}

}  // namespace crypto
