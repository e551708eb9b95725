#include "crypto/dsa_verify.h"

#include <vector>

namespace crypto {

namespace {

// Unsigned numbers as 32-bit limbs, least significant first. Only what DSA
// verification needs: Montgomery multiplication for odd moduli and a bitwise
// reduction for the few values that start out larger than their modulus.
using Limbs = std::vector<uint32_t>;

Limbs fromBytes(ByteView bytes, size_t limbs) {
  Limbs out(limbs, 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t bit = (bytes.size() - 1 - i) * 8;
    if (bit / 32 >= limbs) {
      if (bytes[i] != 0) fail("number too large");
      continue;
    }
    out[bit / 32] |= static_cast<uint32_t>(bytes[i]) << (bit % 32);
  }
  return out;
}

int compare(const Limbs& a, const Limbs& b) {
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

bool isZero(const Limbs& a) {
  for (uint32_t limb : a)
    if (limb) return false;
  return true;
}

// a -= b, sizes equal, a >= b (or with an extra carry limb outside a).
void subtract(Limbs& a, const Limbs& b) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t d = static_cast<uint64_t>(a[i]) - b[i] - borrow;
    a[i] = static_cast<uint32_t>(d);
    borrow = (d >> 32) & 1;
  }
}

class Montgomery {
 public:
  explicit Montgomery(Limbs modulus) : m_(std::move(modulus)), n_(m_.size()) {
    if (n_ == 0 || (m_[0] & 1) == 0) fail("modulus must be odd");
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) inverse *= 2 - m_[0] * inverse;
    mPrime_ = ~inverse + 1;
    // R^2 mod m by doubling 1 a total of 2 * 32 * n times.
    r2_ = Limbs(n_, 0);
    r2_[0] = 1;
    for (size_t i = 0; i < 64 * n_; ++i) {
      const uint32_t carry = r2_[n_ - 1] >> 31;
      for (size_t j = n_; j-- > 1;) r2_[j] = (r2_[j] << 1) | (r2_[j - 1] >> 31);
      r2_[0] <<= 1;
      if (carry || compare(r2_, m_) >= 0) subtract(r2_, m_);
    }
  }

  // a * b / R mod m, for a, b < m.
  Limbs multiply(const Limbs& a, const Limbs& b) const {
    std::vector<uint32_t> t(n_ + 2, 0);
    for (size_t i = 0; i < n_; ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; j < n_; ++j) {
        const uint64_t sum = t[j] + static_cast<uint64_t>(a[j]) * b[i] + carry;
        t[j] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
      }
      uint64_t sum = t[n_] + carry;
      t[n_] = static_cast<uint32_t>(sum);
      t[n_ + 1] = static_cast<uint32_t>(sum >> 32);
      const uint32_t factor = t[0] * mPrime_;
      carry = (t[0] + static_cast<uint64_t>(factor) * m_[0]) >> 32;
      for (size_t j = 1; j < n_; ++j) {
        sum = t[j] + static_cast<uint64_t>(factor) * m_[j] + carry;
        t[j - 1] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
      }
      sum = t[n_] + carry;
      t[n_ - 1] = static_cast<uint32_t>(sum);
      t[n_] = t[n_ + 1] + static_cast<uint32_t>(sum >> 32);
    }
    Limbs result(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n_));
    if (t[n_] || compare(result, m_) >= 0) subtract(result, m_);
    return result;
  }

  Limbs multiplyMod(const Limbs& a, const Limbs& b) const { return multiply(multiply(a, b), r2_); }

  Limbs power(const Limbs& base, const Limbs& exponent) const {
    Limbs one(n_, 0);
    one[0] = 1;
    Limbs result = multiply(one, r2_);
    const Limbs b = multiply(base, r2_);
    for (size_t i = exponent.size() * 32; i-- > 0;) {
      result = multiply(result, result);
      if ((exponent[i / 32] >> (i % 32)) & 1) result = multiply(result, b);
    }
    return multiply(result, one);
  }

  const Limbs& modulus() const { return m_; }

 private:
  Limbs m_;
  size_t n_;
  uint32_t mPrime_ = 0;
  Limbs r2_;
};

// value mod m, any size of value, by shifting its bits in one at a time.
Limbs reduce(const Limbs& value, const Limbs& m) {
  const size_t n = m.size();
  Limbs r(n, 0);
  for (size_t i = value.size() * 32; i-- > 0;) {
    const uint32_t carry = r[n - 1] >> 31;
    for (size_t j = n; j-- > 1;) r[j] = (r[j] << 1) | (r[j - 1] >> 31);
    r[0] = (r[0] << 1) | ((value[i / 32] >> (i % 32)) & 1);
    if (carry || compare(r, m) >= 0) subtract(r, m);
  }
  return r;
}

size_t limbsFor(ByteView number) { return (number.size() + 3) / 4; }

}  // namespace

bool verifyDsaPortable(const DsaPublicKey& key, ByteView hash, ByteView signature) {
  try {
    // Limits keep a crafted key from costing more than a real one.
    if (key.p.empty() || key.q.empty() || key.p.size() > 1024 || key.q.size() > 64 || bitCount(key.q) < 2) return false;
    asn::DerReader outer(signature);
    asn::DerReader seq = outer.readSequence();
    outer.expectEnd();
    const Bytes rBytes = unsignedInteger(seq.readIntegerBytes());
    const Bytes sBytes = unsignedInteger(seq.readIntegerBytes());
    seq.expectEnd();

    const size_t pLimbs = limbsFor(key.p), qLimbs = limbsFor(key.q);
    const Montgomery modP(fromBytes(key.p, pLimbs));
    const Montgomery modQ(fromBytes(key.q, qLimbs));
    const Limbs& q = modQ.modulus();
    const Limbs r = fromBytes(rBytes, qLimbs), s = fromBytes(sBytes, qLimbs);
    if (isZero(r) || isZero(s) || compare(r, q) >= 0 || compare(s, q) >= 0) return false;
    const Limbs g = fromBytes(key.g, pLimbs), y = fromBytes(key.y, pLimbs);
    if (compare(g, modP.modulus()) >= 0 || compare(y, modP.modulus()) >= 0) return false;

    // The leftmost bits of the hash, as many as q has.
    const size_t qBits = bitCount(key.q);
    Bytes leftmost(hash.begin(), hash.end());
    if (leftmost.size() * 8 > qBits) {
      const size_t excess = leftmost.size() * 8 - qBits;
      leftmost.resize(leftmost.size() - excess / 8);
      const unsigned shift = excess % 8;
      if (shift) {
        for (size_t i = leftmost.size(); i-- > 0;)
          leftmost[i] = static_cast<uint8_t>((leftmost[i] >> shift) | (i ? leftmost[i - 1] << (8 - shift) : 0));
      }
    }
    const Limbs h = reduce(fromBytes(leftmost, limbsFor(leftmost) + 1), q);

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
