#pragma once
// The cryptographic primitives through CNG (bcrypt). crypto::defaultPrimitives()
// of the Windows build returns one shared instance.
//
// Algorithm providers are opened once per process and kept: opening one costs
// far more than a hash, and the PKCS #12 key derivation hashes thousands of
// times. CNG lacks RC2 and the PKCS #12 KDF everywhere, and Wine's CNG lacks
// ECDSA P-521 and FIPS 186-3 DSA keys; the portable layer brings its own RC2 and
// KDF, and checks those signatures itself when the provider refuses the key.

#include <memory>

#include "crypto/primitives.h"

namespace platform {

std::unique_ptr<crypto::Primitives> makeCngPrimitives();

}  // namespace platform
