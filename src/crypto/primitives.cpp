/*
 * Maps digest OIDs to Digest values and gives the fixed sizes of each digest and cipher. The
 * lookup is a linear exact match over one table, so HMAC and RSA signature OIDs resolve to the
 * hash they name.
 */
#include "crypto/primitives.h"

namespace crypto {

std::optional<Digest> digestFromOid(const std::string& oid) {
  struct Entry {
    const char* oid;
    Digest digest;
  };
  static const Entry table[] = {
      {"1.2.840.113549.2.5", Digest::Md5},        {"1.3.14.3.2.26", Digest::Sha1},
      {"2.16.840.1.101.3.4.2.4", Digest::Sha224}, {"2.16.840.1.101.3.4.2.1", Digest::Sha256},
      {"2.16.840.1.101.3.4.2.2", Digest::Sha384}, {"2.16.840.1.101.3.4.2.3", Digest::Sha512},
      // HMAC algorithm identifiers name their hash too.
      {"1.2.840.113549.2.7", Digest::Sha1},       {"1.2.840.113549.2.8", Digest::Sha224},
      {"1.2.840.113549.2.9", Digest::Sha256},     {"1.2.840.113549.2.10", Digest::Sha384},
      {"1.2.840.113549.2.11", Digest::Sha512},
      // Some signers put the signature algorithm where the digest belongs.
      {"1.2.840.113549.1.1.4", Digest::Md5},      {"1.2.840.113549.1.1.5", Digest::Sha1},
      {"1.2.840.113549.1.1.14", Digest::Sha224},  {"1.2.840.113549.1.1.11", Digest::Sha256},
      {"1.2.840.113549.1.1.12", Digest::Sha384},  {"1.2.840.113549.1.1.13", Digest::Sha512},
  };
  // Exact string comparison, first match wins; any OID not in the table gives nullopt.
  for (const Entry& entry : table)
    if (oid == entry.oid) return entry.digest;
  return std::nullopt;
}

size_t digestSize(Digest digest) {
  switch (digest) {
    case Digest::Md5: return 16;
    case Digest::Sha1: return 20;
    case Digest::Sha224: return 28;
    case Digest::Sha256: return 32;
    case Digest::Sha384: return 48;
    case Digest::Sha512: return 64;
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

size_t digestBlockSize(Digest digest) {
  // SHA-384 and SHA-512 work on 128-byte blocks; MD5, SHA-1, SHA-224 and SHA-256 on 64-byte
  // blocks.
  return digest == Digest::Sha384 || digest == Digest::Sha512 ? 128 : 64;
}

size_t cipherKeySize(Cipher cipher) {
  switch (cipher) {
    case Cipher::Aes128Cbc: return 16;
    case Cipher::Aes192Cbc: return 24;
    case Cipher::Aes256Cbc: return 32;
    case Cipher::DesEde3Cbc: return 24;
  }
  return 0;
}

// Triple DES has 8-byte blocks; the three AES sizes share 16-byte blocks.
size_t cipherBlockSize(Cipher cipher) { return cipher == Cipher::DesEde3Cbc ? 8 : 16; }

}  // namespace crypto
