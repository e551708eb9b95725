#pragma once
// The key identifier by which a signer may name its certificate (CMS allows it
// instead of issuer and serial number): the certificate's subject key
// identifier extension or, for a certificate without one, the SHA-1 of its
// public key's bit string (RFC 5280, 4.2.1.2, method 1), the identifier such
// certificates usually carry. Signer matching and signature checks both use
// this one rule, so a signer's rows and its verdict name the same certificate.

#include "crypto/certificate.h"
#include "crypto/primitives.h"

namespace crypto {

// Empty when neither can be had (no extension and no SHA-1 on this platform).
Bytes keyIdentifier(const Certificate& cert, const Primitives& primitives = defaultPrimitives());

}  // namespace crypto
