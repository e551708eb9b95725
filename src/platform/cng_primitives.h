#pragma once
// The cryptographic primitives through CNG (bcrypt). crypto::defaultPrimitives()
// of the Windows build returns one shared instance.
//
// Algorithm providers are opened once per process and kept: opening one costs
// far more than a hash, and the PKCS #12 key derivation hashes thousands of
// times. CNG lacks RC2 and the PKCS #12 KDF everywhere, and Wine's CNG lacks
// ECDSA P-521 and FIPS 186-3 DSA keys and refuses hashes longer than an EC
// curve; the portable layer brings its own RC2 and KDF, and every signature the
// provider does not confirm is checked again by the portable code, so that a
// verdict never depends on the provider underneath.

#include <memory>

#include "crypto/primitives.h"

namespace platform {

std::unique_ptr<crypto::Primitives> makeCngPrimitives();

}  // namespace platform
