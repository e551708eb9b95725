#pragma once
// The cryptographic primitives the object services need, behind one small
// interface: CNG in the Windows modules (platform/cng_primitives), OpenSSL's
// libcrypto in the native test and fuzz build (crypto/openssl). Each
// implementation defines defaultPrimitives().
//
// Verification takes a precomputed digest, so the same code path serves
// attached and detached content. Ciphers decrypt whole blocks and leave the
// padding to the caller: CNG and OpenSSL report bad padding differently, and a
// wrong password shows first as bad padding.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "crypto/x509_common.h"

namespace crypto {

enum class Digest { Md5, Sha1, Sha224, Sha256, Sha384, Sha512 };

// nullopt for a digest OID we do not know (also accepts the hmacWith* OIDs' hash).
std::optional<Digest> digestFromOid(const std::string& oid);
size_t digestSize(Digest digest);
// The block size of the compression function (64 or 128), for HMAC-like KDFs.
size_t digestBlockSize(Digest digest);

enum class Cipher { Aes128Cbc, Aes192Cbc, Aes256Cbc, DesEde3Cbc };
size_t cipherKeySize(Cipher cipher);
size_t cipherBlockSize(Cipher cipher);

// Thrown when a primitive is missing on this platform or a key cannot be loaded.
class PrimitiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A digest fed in pieces: content of any size (a detached signature's data
// file of gigabytes) is hashed without being held whole.
class DigestStream {
 public:
  virtual ~DigestStream() = default;
  virtual void update(ByteView data) = 0;
  // The digest of everything fed; nothing may be fed afterwards.
  virtual Bytes finish() = 0;
};

class Primitives {
 public:
  virtual ~Primitives() = default;

  virtual Bytes digest(Digest digest, ByteView data) const = 0;
  virtual std::unique_ptr<DigestStream> startDigest(Digest digest) const = 0;
  virtual Bytes hmac(Digest digest, ByteView key, ByteView data) const = 0;
  virtual Bytes pbkdf2(Digest prf, ByteView password, ByteView salt, uint32_t iterations, size_t length) const = 0;
  // Whole blocks in, whole blocks out, padding left in place.
  virtual Bytes decryptCbc(Cipher cipher, ByteView key, ByteView iv, ByteView data) const = 0;

  // spki: the DER of a SubjectPublicKeyInfo. False for a signature that does not
  // verify and for a key that cannot be used.
  virtual bool verifyRsaPkcs1(ByteView spki, Digest digest, ByteView hash, ByteView signature) const = 0;
  virtual bool verifyRsaPss(ByteView spki, Digest digest, Digest mgf1Digest, uint32_t saltLength, ByteView hash,
                            ByteView signature) const = 0;
  // signature: the DER Ecdsa-Sig-Value / Dss-Sig-Value SEQUENCE { r, s }.
  virtual bool verifyEcdsa(ByteView spki, ByteView hash, ByteView signature) const = 0;
  virtual bool verifyDsa(ByteView spki, ByteView hash, ByteView signature) const = 0;
};

// The primitives of this build.
const Primitives& defaultPrimitives();

}  // namespace crypto
