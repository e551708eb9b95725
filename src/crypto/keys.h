#pragma once
// Public and private key structures: SubjectPublicKeyInfo, PKCS #8
// PrivateKeyInfo (and its v2 OneAsymmetricKey form), the bare RSAPrivateKey, and
// the components of public keys that a verifier needs.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

inline constexpr char kOidRsaEncryption[] = "1.2.840.113549.1.1.1";
inline constexpr char kOidRsaPss[] = "1.2.840.113549.1.1.10";
inline constexpr char kOidEcPublicKey[] = "1.2.840.10045.2.1";
inline constexpr char kOidDsa[] = "1.2.840.10040.4.1";
inline constexpr char kOidEd25519[] = "1.3.101.112";
inline constexpr char kOidEd448[] = "1.3.101.113";

struct SubjectPublicKeyInfo {
  AlgorithmIdentifier algorithm;
  Bytes key;  // the BIT STRING's bytes, without the unused-bits count
  unsigned unusedBits = 0;
  Bytes der;  // the whole SubjectPublicKeyInfo

  // The bit string's length: bytes * 8 - unused bits.
  size_t bitLength() const { return key.size() * 8 - (key.empty() ? 0 : unusedBits); }
};

SubjectPublicKeyInfo readSubjectPublicKeyInfo(asn::DerReader& reader);
// One SubjectPublicKeyInfo that fills the bytes.
SubjectPublicKeyInfo parseSubjectPublicKeyInfo(ByteView der);

struct PrivateKeyInfo {
  Bytes versionBytes;  // INTEGER content, most significant first
  AlgorithmIdentifier algorithm;
  Bytes privateKey;  // content of the privateKey OCTET STRING
  std::vector<Attribute> attributes;
  bool hasAttributes = false;  // the [0] set is present (possibly empty)
  Bytes publicKey;             // v2 [1] publicKey bits, empty when absent
  Bytes der;
};

PrivateKeyInfo parsePrivateKeyInfo(ByteView der);

struct RsaPrivateKey {
  Bytes version, modulus, publicExponent, privateExponent, prime1, prime2, exponent1, exponent2, coefficient;
};

// A PKCS #1 RSAPrivateKey that fills the bytes.
RsaPrivateKey parseRsaPrivateKey(ByteView der);

struct RsaPublicKey {
  Bytes modulus;   // unsigned, leading zeros removed
  Bytes exponent;  // unsigned, leading zeros removed
};

enum class Curve { Unknown, P256, P384, P521 };

struct EcPublicKey {
  Curve curve = Curve::Unknown;
  std::string curveOid;
  Bytes point;  // the encoded point as the key holds it (04 || X || Y when uncompressed)
};

struct DsaPublicKey {
  Bytes p, q, g, y;  // unsigned, leading zeros removed
};

// The key of an SPKI whose algorithm is rsaEncryption or RSASSA-PSS.
RsaPublicKey rsaPublicKey(const SubjectPublicKeyInfo& spki);
EcPublicKey ecPublicKey(const SubjectPublicKeyInfo& spki);
DsaPublicKey dsaPublicKey(const SubjectPublicKeyInfo& spki);

// Bit count of an unsigned big-endian number.
size_t bitCount(ByteView number);
// An INTEGER's content without its sign-padding zeros.
Bytes unsignedInteger(ByteView content);

}  // namespace crypto
