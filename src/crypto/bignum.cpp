#include "crypto/bignum.h"

#include "crypto/keys.h"

namespace crypto::bignum {

// Bytes that fall above the last limb must be zero: {00,01,02,03,04} in one limb skips the leading
// 00 and gives 0x01020304.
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

// Rounds up: 5 bytes need 2 limbs.
size_t limbsFor(ByteView number) { return (number.size() + 3) / 4; }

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

void subtract(Limbs& a, const Limbs& b) {
  uint64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t d = static_cast<uint64_t>(a[i]) - b[i] - borrow;
    a[i] = static_cast<uint32_t>(d);
    // The 64-bit difference has bit 32 set exactly when it went negative: 0 - 1 gives all ones, so
    // the borrow is 1.
    borrow = (d >> 32) & 1;
  }
}

namespace {

// r = 2r + bit mod m, r < m.
void shiftIn(Limbs& r, uint32_t bit, const Limbs& m) {
  const size_t n = r.size();
  // The top bit is saved because 2r can overflow the limbs. Since r < m, 2r + 1 < 2m, so one
  // subtraction always suffices, and its wrap discards that carry.
  const uint32_t carry = r[n - 1] >> 31;
  for (size_t j = n; j-- > 1;) r[j] = (r[j] << 1) | (r[j - 1] >> 31);
  r[0] = (r[0] << 1) | bit;
  if (carry || compare(r, m) >= 0) subtract(r, m);
}

}  // namespace

Limbs reduce(const Limbs& value, const Limbs& m) {
  Limbs r(m.size(), 0);
  // Feeds the value's bits most significant first (r = 2r + bit mod m), so the value may be any
  // length while r keeps m's size.
  for (size_t i = value.size() * 32; i-- > 0;) shiftIn(r, (value[i / 32] >> (i % 32)) & 1, m);
  return r;
}

Limbs hashToInteger(ByteView hash, ByteView order) {
  const size_t bits = bitCount(order);
  Bytes leftmost(hash.begin(), hash.end());
  // Truncation happens only when the hash has more bits than the order. A 255-bit order with a
  // 256-bit hash drops no bytes and shifts the whole array right by 1 bit.
  if (leftmost.size() * 8 > bits) {
    const size_t excess = leftmost.size() * 8 - bits;
    leftmost.resize(leftmost.size() - excess / 8);
    const unsigned shift = excess % 8;
    if (shift) {
      for (size_t i = leftmost.size(); i-- > 0;)
        leftmost[i] = static_cast<uint8_t>((leftmost[i] >> shift) | (i ? leftmost[i - 1] << (8 - shift) : 0));
    }
  }
  // The truncated value can still exceed the order, hence the final reduction.
  return reduce(fromBytes(leftmost, limbsFor(leftmost) + 1), fromBytes(order, limbsFor(order)));
}

Montgomery::Montgomery(Limbs modulus) : m_(std::move(modulus)), n_(m_.size()) {
  if (n_ == 0 || (m_[0] & 1) == 0) fail("modulus must be odd");
  uint32_t inverse = 1;
  // Newton steps double the correct low bits of m⁻¹ mod 2³²: 1 is right mod 2, and five steps give
  // 2, 4, 8, 16 and then 32 bits.
  for (int i = 0; i < 5; ++i) inverse *= 2 - m_[0] * inverse;
  mPrime_ = ~inverse + 1;
  // R^2 mod m: 1 doubled 2 * 32 * n times.
  r2_ = Limbs(n_, 0);
  r2_[0] = 1;
  // 64n doublings of 1 modulo m give 2^(64n), which is R² mod m.
  for (size_t i = 0; i < 64 * n_; ++i) shiftIn(r2_, 0, m_);
  one_ = Limbs(n_, 0);
  one_[0] = 1;
}

Limbs Montgomery::multiply(const Limbs& a, const Limbs& b) const {
  // The extra two limbs hold the carries of the running sum, which stays below 2m before the final
  // correction.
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
    // factor makes t[0] + factor·m[0] divisible by 2³², so the loop below drops that zero limb,
    // dividing by 2³² exactly.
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
  // The result is below 2m, so one subtraction brings it below m.
  if (t[n_] || compare(result, m_) >= 0) subtract(result, m_);
  return result;
}

Limbs Montgomery::powerInDomain(const Limbs& base, const Limbs& exponent) const {
  Limbs result = toDomain(one_);
  // Left-to-right square-and-multiply over every exponent bit, leading zeros too; base must
  // already be in the domain.
  for (size_t i = exponent.size() * 32; i-- > 0;) {
    result = multiply(result, result);
    if ((exponent[i / 32] >> (i % 32)) & 1) result = multiply(result, base);
  }
  return result;
}

Limbs Montgomery::power(const Limbs& base, const Limbs& exponent) const {
  return fromDomain(powerInDomain(toDomain(base), exponent));
}

Limbs Montgomery::add(const Limbs& a, const Limbs& b) const {
  Limbs sum(n_);
  uint64_t carry = 0;
  for (size_t i = 0; i < n_; ++i) {
    const uint64_t s = static_cast<uint64_t>(a[i]) + b[i] + carry;
    sum[i] = static_cast<uint32_t>(s);
    carry = s >> 32;
  }
  // With a, b < m the sum is below 2m, and a carry out of the top limb also means it is at least
  // m.
  if (carry || compare(sum, m_) >= 0) subtract(sum, m_);
  return sum;
}

Limbs Montgomery::sub(const Limbs& a, const Limbs& b) const {
  Limbs difference = a;
  // For a < b, adding m - b keeps every step non-negative; this needs b ≤ m.
  if (compare(a, b) < 0) {
    // a - b + m, computed as a + (m - b).
    Limbs complement = m_;
    subtract(complement, b);
    return add(difference, complement);
  }
  subtract(difference, b);
  return difference;
}

}  // namespace crypto::bignum
