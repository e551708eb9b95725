#include "crypto/dsa_verify.h"

#include "crypto/bignum.h"
#include "crypto/signature_pair.h"

namespace crypto {

using namespace bignum;

bool verifyDsaPortable(const DsaPublicKey& key, ByteView hash, ByteView signature) {
  try {
    // Limits keep a crafted key from costing more than a real one.
    if (key.p.empty() || key.q.empty() || key.p.size() > 1024 || key.q.size() > 64 || bitCount(key.q) < 2) return false;
    const size_t pLimbs = limbsFor(key.p), qLimbs = limbsFor(key.q);
    const Montgomery modP(fromBytes(key.p, pLimbs));
    const Montgomery modQ(fromBytes(key.q, qLimbs));
    const Limbs& q = modQ.modulus();
    const std::optional<SignaturePair> pair = readSignaturePair(signature, q);
    if (!pair) return false;
    const Limbs& r = pair->r;
    const Limbs& s = pair->s;
    const Limbs g = fromBytes(key.g, pLimbs), y = fromBytes(key.y, pLimbs);
    if (compare(g, modP.modulus()) >= 0 || compare(y, modP.modulus()) >= 0) return false;
    const Limbs h = hashToInteger(hash, key.q);

    // w = s^(q-2) mod q (q is prime), u1 = h w, u2 = r w, v = (g^u1 y^u2 mod p) mod q.
    Limbs qMinus2 = q;
    Limbs two(qLimbs, 0);
    two[0] = 2;
    subtract(qMinus2, two);
    const Limbs w = modQ.power(s, qMinus2);
    const Limbs u1 = modQ.multiplyMod(h, w);
    const Limbs u2 = modQ.multiplyMod(r, w);
    const Limbs v = reduce(modP.multiplyMod(modP.power(g, u1), modP.power(y, u2)), q);
    return compare(v, r) == 0;
  } catch (const asn::DerError&) {
    return false;
  }
}

}  // namespace crypto
