/*
 * Verifies RSA signatures without the platform provider. encodedMessage performs the public
 * operation s^e mod n with Montgomery arithmetic and returns k bytes. The PKCS #1 v1.5 check then
 * matches the padding and the DigestInfo against the hash. The PSS check unmasks DB with MGF1 and
 * recomputes H. Both checks turn any malformed input, DER errors included, into false.
 */
#include "crypto/rsa_verify.h"

#include <algorithm>

#include "crypto/bignum.h"

namespace crypto {

using namespace bignum;

namespace {

constexpr size_t kMaxModulusBytes = 2048;  // 16384-bit keys; more is a crafted file

// s^e mod n as k bytes, or nullopt when the signature is not a number below n.
std::optional<Bytes> encodedMessage(const RsaPublicKey& key, ByteView signature) {
  const size_t k = key.modulus.size();
  // Refuses an empty modulus, one above 2048 bytes, and an exponent or signature longer than the
  // modulus, all before any arithmetic.
  if (k == 0 || k > kMaxModulusBytes || key.exponent.size() > k || signature.size() > k) return std::nullopt;
  const size_t limbs = limbsFor(key.modulus);
  const Montgomery modN(fromBytes(key.modulus, limbs));
  const Limbs s = fromBytes(signature, limbs);
  // A signature must be a number below n; s >= n is rejected.
  if (compare(s, modN.modulus()) >= 0) return std::nullopt;
  const Limbs m = modN.power(s, fromBytes(key.exponent, limbsFor(key.exponent)));
  Bytes out(k);
  // Writes m big-endian. For k = 256, out[0] takes bit 2040, which is limb 63 shifted by 24.
  for (size_t i = 0; i < k; ++i) {
    const size_t bit = (k - 1 - i) * 8;
    out[i] = static_cast<uint8_t>(m[bit / 32] >> (bit % 32));
  }
  return out;
}

const char* digestOid(Digest digest) {
  switch (digest) {
    case Digest::Md5: return "1.2.840.113549.2.5";
    case Digest::Sha1: return "1.3.14.3.2.26";
    case Digest::Sha224: return "2.16.840.1.101.3.4.2.4";
    case Digest::Sha256: return "2.16.840.1.101.3.4.2.1";
    case Digest::Sha384: return "2.16.840.1.101.3.4.2.2";
    case Digest::Sha512: return "2.16.840.1.101.3.4.2.3";
  }
  return "";
}

Bytes mgf1(const Primitives& primitives, Digest digest, ByteView seed, size_t length) {
  Bytes mask;
  Bytes input(seed.begin(), seed.end());
  // Leaves room after the seed for the four-byte counter.
  input.resize(seed.size() + 4);
  for (uint32_t counter = 0; mask.size() < length; ++counter) {
    // The counter is big-endian, so counter 1 appends 00 00 00 01.
    for (int i = 0; i < 4; ++i) input[seed.size() + i] = static_cast<uint8_t>(counter >> (24 - 8 * i));
    const Bytes block = primitives.digest(digest, input);
    mask.insert(mask.end(), block.begin(), block.end());
  }
  // Whole digests are appended until the mask is long enough, then cut to length.
  mask.resize(length);
  return mask;
}

}  // namespace

bool verifyRsaPkcs1Portable(const RsaPublicKey& key, Digest digest, ByteView hash, ByteView signature) {
  try {
    const std::optional<Bytes> em = encodedMessage(key, signature);
    if (!em || hash.size() != digestSize(digest)) return false;
    // 00 01 FF..FF 00 DigestInfo, with at least eight FF bytes.
    const Bytes& m = *em;
    // Eleven bytes is the least that holds 00 01, eight FF and 00.
    if (m.size() < 11 || m[0] != 0x00 || m[1] != 0x01) return false;
    size_t i = 2;
    while (i < m.size() && m[i] == 0xFF) ++i;
    // i - 2 is the number of FF bytes. A byte must exist at i, and it must be the 00 separator.
    if (i - 2 < 8 || i >= m.size() || m[i] != 0x00) return false;
    // The DigestInfo must fill the rest of the block exactly.
    asn::DerReader outer(ByteView(m).subspan(i + 1));
    asn::DerReader digestInfo = outer.readSequence();
    outer.expectEnd();
    asn::DerReader algorithm = digestInfo.readSequence();
    // Only the plain hash OID for digest matches; the HMAC and signature aliases of digestFromOid
    // do not.
    if (algorithm.readOid() != digestOid(digest)) return false;
    // The parameters are NULL, or left out by some signers.
    if (!algorithm.empty()) (void)algorithm.read(asn::kTagNull);
    algorithm.expectEnd();
    const asn::Element value = digestInfo.read(asn::kTagOctetString);
    digestInfo.expectEnd();
    return value.content.size() == hash.size() && std::equal(hash.begin(), hash.end(), value.content.begin());
  } catch (const asn::DerError&) {
    return false;
  }
}

bool verifyRsaPssPortable(const RsaPublicKey& key, const Primitives& primitives, Digest digest, Digest mgf1Digest,
                          uint32_t saltLength, ByteView hash, ByteView signature) {
  try {
    const std::optional<Bytes> decoded = encodedMessage(key, signature);
    const size_t hLen = digestSize(digest);
    if (!decoded || hash.size() != hLen) return false;
    // RFC 8017 9.1.2 with emBits = modBits - 1.
    const size_t modBits = bitCount(key.modulus);
    // A modulus of fewer than two bits leaves no room for an encoded message.
    if (modBits < 2) return false;
    const size_t emBits = modBits - 1;
    const size_t emLen = (emBits + 7) / 8;
    ByteView em(*decoded);
    // When modBits is 8n + 1, emLen is one byte shorter than k. For example, modBits 2049 gives k
    // = 257 and emLen = 256, so the leading zero byte is dropped.
    if (em.size() > emLen) {
      if (em[0] != 0) return false;
      em = em.subspan(em.size() - emLen);
    }
    // There must be room for H, the salt, the 01 byte and the BC trailer.
    if (emLen < hLen + saltLength + 2 || em.back() != 0xBC) return false;
    const size_t dbLen = emLen - hLen - 1;
    const ByteView maskedDb = em.subspan(0, dbLen);
    const ByteView h = em.subspan(dbLen, hLen);
    // topBits counts the unused high bits of the first byte. A 2048-bit modulus gives emBits 2047,
    // emLen 256, topBits 1 and mask 0x80.
    const unsigned topBits = static_cast<unsigned>(8 * emLen - emBits);
    const uint8_t topMask = static_cast<uint8_t>(0xFF << (8 - topBits));
    if (topBits && (maskedDb[0] & topMask)) return false;
    Bytes db = mgf1(primitives, mgf1Digest, h, dbLen);
    for (size_t i = 0; i < dbLen; ++i) db[i] ^= maskedDb[i];
    if (topBits) db[0] &= static_cast<uint8_t>(~topMask);
    // DB is zero padding, then 01, then the salt; the padding is dbLen - saltLength - 1 bytes.
    const size_t zeros = emLen - hLen - saltLength - 2;
    for (size_t i = 0; i < zeros; ++i)
      if (db[i] != 0) return false;
    if (db[zeros] != 0x01) return false;
    // M' is eight zero bytes, then the message hash, then the salt taken from the end of DB.
    Bytes prime(8, 0);
    prime.insert(prime.end(), hash.begin(), hash.end());
    prime.insert(prime.end(), db.end() - saltLength, db.end());
    const Bytes expected = primitives.digest(digest, prime);
    // Both sides are hLen bytes long.
    return std::equal(expected.begin(), expected.end(), h.begin());
  } catch (const asn::DerError&) {
    return false;
  }
}

}  // namespace crypto
