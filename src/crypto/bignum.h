#pragma once
// Just enough unsigned big-number arithmetic for the portable signature checks
// (DSA, and ECDSA on curves the platform lacks): numbers as 32-bit limbs, least
// significant first, Montgomery multiplication for odd moduli, and a bitwise
// reduction for the few values that start out larger than their modulus.
// Not constant-time: it only ever handles public values.

#include <vector>

#include "crypto/x509_common.h"

namespace crypto::bignum {

using Limbs = std::vector<uint32_t>;

// A big-endian number in the given count of limbs; FormatError when it does not fit.
Limbs fromBytes(ByteView bytes, size_t limbs);
size_t limbsFor(ByteView number);
int compare(const Limbs& a, const Limbs& b);
bool isZero(const Limbs& a);
// a -= b; equal sizes; wraps when b > a.
void subtract(Limbs& a, const Limbs& b);
// value mod m, value of any size, m non-zero.
Limbs reduce(const Limbs& value, const Limbs& m);

// The leftmost bits of a hash as an integer below the group order (FIPS 186:
// as many bits as the order has, then reduced), for DSA and ECDSA alike.
Limbs hashToInteger(ByteView hash, ByteView order);

class Montgomery {
 public:
  explicit Montgomery(Limbs modulus);  // odd, FormatError otherwise

  // a * b / R mod m, for a, b < m.
  Limbs multiply(const Limbs& a, const Limbs& b) const;
  Limbs toDomain(const Limbs& a) const { return multiply(a, r2_); }
  Limbs fromDomain(const Limbs& a) const { return multiply(a, one_); }
  // a * b mod m, outside the domain.
  Limbs multiplyMod(const Limbs& a, const Limbs& b) const { return multiply(multiply(a, b), r2_); }
  // base^exponent mod m, outside the domain, base < m.
  Limbs power(const Limbs& base, const Limbs& exponent) const;
  // The same within the domain.
  Limbs powerInDomain(const Limbs& base, const Limbs& exponent) const;
  Limbs add(const Limbs& a, const Limbs& b) const;
  Limbs sub(const Limbs& a, const Limbs& b) const;

  const Limbs& modulus() const { return m_; }
  size_t size() const { return n_; }

 private:
  Limbs m_;
  size_t n_;
  uint32_t mPrime_ = 0;
  Limbs r2_, one_;
};

}  // namespace crypto::bignum
