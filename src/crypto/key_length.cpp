/*
 * Reports a public key's size in bits by algorithm OID. RSA uses the modulus bit count and DSA
 * uses p's, EC looks the curve OID up in a fixed table, and Ed25519 and Ed448 get fixed values. A
 * DerError while reading the key, or an unrecognised algorithm, gives 0.
 */
#include "crypto/key_length.h"

namespace crypto {

namespace {

// Linear lookup over the table. An EC key whose parameters are not a listed OID reports 0, and
// that includes parameters that are not an OID at all.
unsigned curveBits(const std::string& oid) {
  struct Entry {
    const char* oid;
    unsigned bits;
  };
  static const Entry curves[] = {
      {"1.2.840.10045.3.1.7", 256},   {"1.3.132.0.34", 384},          {"1.3.132.0.35", 521},
      {"1.3.132.0.10", 256},          {"1.2.840.10045.3.1.1", 192},   {"1.3.132.0.33", 224},
      {"1.3.36.3.3.2.8.1.1.7", 256},  {"1.3.36.3.3.2.8.1.1.11", 384}, {"1.3.36.3.3.2.8.1.1.13", 512},
  };
  for (const Entry& entry : curves)
    if (oid == entry.oid) return entry.bits;
  return 0;
}

}  // namespace

unsigned publicKeyLength(const SubjectPublicKeyInfo& spki) {
  try {
    const std::string& oid = spki.algorithm.oid;
    if (oid == kOidRsaEncryption || oid == kOidRsaPss) return static_cast<unsigned>(bitCount(rsaPublicKey(spki).modulus));
    if (oid == kOidEcPublicKey) {
      const EcPublicKey key = ecPublicKey(spki);
      return curveBits(key.curveOid);
    }
    if (oid == kOidDsa) return static_cast<unsigned>(bitCount(dsaPublicKey(spki).p));
    if (oid == kOidEd25519) return 256;
    if (oid == kOidEd448) return 448;
  } catch (const asn::DerError&) {
  }
  return 0;
}

}  // namespace crypto
