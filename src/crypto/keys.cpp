/*
 * Reads DER key structures with asn::DerReader into the key structs, throwing on malformed input.
 * The parse functions require the structure to fill the whole input. readSubjectPublicKeyInfo
 * instead leaves its reader just past the element, so it can sit inside a larger structure.
 * rsaPublicKey, ecPublicKey and dsaPublicKey pull verifier components out of an already-read
 * SubjectPublicKeyInfo. bitCount and unsignedInteger normalise the big-endian integers they use.
 */
#include "crypto/keys.h"

namespace crypto {

using asn::DerReader;

SubjectPublicKeyInfo readSubjectPublicKeyInfo(DerReader& reader) {
  const asn::Element element = reader.read(asn::kTagSequence);
  DerReader seq = element.reader();
  SubjectPublicKeyInfo spki;
  spki.algorithm = readAlgorithm(seq);
  // readBitString returns the unused-bit count of the last byte through the pointer. It is kept
  // for bitLength and for rsaPublicKey's whole-byte check.
  spki.key = toBytes(seq.readBitString(&spki.unusedBits));
  seq.expectEnd();
  // der is the element's full encoding, tag and length included, taken after its content has been
  // checked.
  spki.der = toBytes(element.whole);
  return spki;
}

SubjectPublicKeyInfo parseSubjectPublicKeyInfo(ByteView der) {
  DerReader reader(der);
  SubjectPublicKeyInfo spki = readSubjectPublicKeyInfo(reader);
  reader.expectEnd();
  return spki;
}

PrivateKeyInfo parsePrivateKeyInfo(ByteView der) {
  DerReader outer(der);
  const asn::Element element = outer.read(asn::kTagSequence);
  outer.expectEnd();
  DerReader seq = element.reader();
  PrivateKeyInfo info;
  info.versionBytes = toBytes(seq.readIntegerBytes());
  info.algorithm = readAlgorithm(seq);
  info.privateKey = seq.readOctetString();
  // hasAttributes is needed to tell an empty [0] set apart from an absent one.
  if (auto attributes = seq.readOptional(asn::contextTag(0))) {
    info.hasAttributes = true;
    info.attributes = readAttributes(attributes->reader());
  }
  // The primitive [1] tag carries BIT STRING content. Its first byte is the unused-bit count,
  // which must be 0 to 7, and the rest are the key bits. The count itself is not kept.
  if (auto publicKey = seq.readOptional(asn::contextTag(1, false))) {
    if (publicKey->content.empty() || publicKey->content[0] > 7) fail("malformed public key bits");
    info.publicKey = toBytes(publicKey->content.subspan(1));
  }
  seq.expectEnd();
  info.der = toBytes(element.whole);
  return info;
}

RsaPrivateKey parseRsaPrivateKey(ByteView der) {
  DerReader outer(der);
  DerReader seq = outer.readSequence();
  outer.expectEnd();
  RsaPrivateKey key;
  Bytes* fields[] = {&key.version,   &key.modulus,   &key.publicExponent, &key.privateExponent, &key.prime1,
                     &key.prime2,    &key.exponent1, &key.exponent2,      &key.coefficient};
  for (Bytes* field : fields) *field = toBytes(seq.readIntegerBytes());
  // A multi-prime key's trailing SEQUENCE is read only to move past it, so its extra primes are
  // not kept.
  if (!seq.empty()) (void)seq.read(asn::kTagSequence);  // otherPrimeInfos of a multi-prime key
  seq.expectEnd();
  // The sign is tested on the INTEGER content as read: a set top bit means a negative value.
  if (key.modulus[0] & 0x80) fail("negative RSA modulus");
  return key;
}

// Skips leading zero bytes, counts 8 bits for each byte after the first nonzero one, then adds
// that byte's significant bits. Example: {00 01 00} skips one zero, counts 8 for the last byte and
// 1 for 0x01, giving 9. All zeros, or empty input, gives 0.
size_t bitCount(ByteView number) {
  size_t i = 0;
  while (i < number.size() && number[i] == 0) ++i;
  if (i == number.size()) return 0;
  size_t bits = (number.size() - i - 1) * 8;
  for (uint8_t top = number[i]; top != 0; top >>= 1) ++bits;
  return bits;
}

// Strips leading zeros but always keeps the last byte. So {00 80} becomes {80} and {00 00} becomes
// {00}, while empty input stays empty.
Bytes unsignedInteger(ByteView content) {
  size_t i = 0;
  while (i + 1 < content.size() && content[i] == 0) ++i;
  return Bytes(content.begin() + static_cast<std::ptrdiff_t>(i), content.end());
}

RsaPublicKey rsaPublicKey(const SubjectPublicKeyInfo& spki) {
  if (spki.algorithm.oid != kOidRsaEncryption && spki.algorithm.oid != kOidRsaPss) fail("not an RSA key");
  if (spki.unusedBits != 0) fail("RSA key bits not whole bytes");
  DerReader outer(spki.key);
  DerReader seq = outer.readSequence();
  outer.expectEnd();
  RsaPublicKey key;
  const ByteView modulus = seq.readIntegerBytes();
  const ByteView exponent = seq.readIntegerBytes();
  seq.expectEnd();
  // The sign is checked before unsignedInteger strips the padding zero, which would otherwise hide
  // it.
  if ((modulus[0] & 0x80) || (exponent[0] & 0x80)) fail("negative RSA key component");
  key.modulus = unsignedInteger(modulus);
  key.exponent = unsignedInteger(exponent);
  return key;
}

EcPublicKey ecPublicKey(const SubjectPublicKeyInfo& spki) {
  if (spki.algorithm.oid != kOidEcPublicKey) fail("not an EC key");
  EcPublicKey key;
  DerReader params(spki.algorithm.parameters);
  // Only the named-curve form is recognised. Other parameters leave curveOid empty, and an
  // unlisted OID leaves curve Unknown. The point is copied as stored, without any check.
  if (params.nextIs(asn::kTagOid)) {
    key.curveOid = params.readOid();
    if (key.curveOid == "1.2.840.10045.3.1.7") key.curve = Curve::P256;
    else if (key.curveOid == "1.3.132.0.34") key.curve = Curve::P384;
    else if (key.curveOid == "1.3.132.0.35") key.curve = Curve::P521;
  }
  key.point = spki.key;
  return key;
}

DsaPublicKey dsaPublicKey(const SubjectPublicKeyInfo& spki) {
  if (spki.algorithm.oid != kOidDsa) fail("not a DSA key");
  DsaPublicKey key;
  DerReader params(spki.algorithm.parameters);
  DerReader seq = params.readSequence();
  key.p = unsignedInteger(seq.readIntegerBytes());
  key.q = unsignedInteger(seq.readIntegerBytes());
  key.g = unsignedInteger(seq.readIntegerBytes());
  seq.expectEnd();
  // DSA's y is a DER INTEGER carried inside the bit string's bytes, while p, q and g come from the
  // algorithm parameters.
  DerReader bits(spki.key);
  key.y = unsignedInteger(bits.readIntegerBytes());
  bits.expectEnd();
  return key;
}

}  // namespace crypto
