/*
 * Verifies ECDSA signatures with the bignum Montgomery arithmetic on the three curves of the Curve
 * enum. curveFor builds each curve's CurveMath from its hex constants once, on first use.
 * CurveMath keeps points in Jacobian coordinates inside the field's Montgomery domain, and offers
 * doubling, addition, a joint two-scalar multiply and conversion of x back to a plain affine
 * integer. verifyEcdsaPortable checks the public point's encoding and curve membership, reads r
 * and s, derives u1 and u2 modulo the group order, and compares the x of u1 G + u2 Q, reduced by
 * the order, with r. Any DerError thrown on the way becomes false.
 */
#include "crypto/ecdsa_verify.h"

#include <optional>

#include "crypto/bignum.h"
#include "crypto/signature_pair.h"

namespace crypto {

using namespace bignum;

namespace {

// Big-endian hex strings read by CurveMath: p becomes the field modulus, n the order modulus, b
// the curve coefficient and (gx, gy) the generator.
struct CurveParameters {
  const char* p;
  const char* b;
  const char* gx;
  const char* gy;
  const char* n;
};

// The curves' a is p - 3 for all three.
const CurveParameters kP256 = {
    "ffffffff00000001000000000000000000000000ffffffffffffffffffffffff",
    "5ac635d8aa3a93e7b3ebbd55769886bc651d06b0cc53b0f63bce3c3e27d2604b",
    "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296",
    "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5",
    "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551"};
const CurveParameters kP384 = {
    "fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffeffffffff0000000000000000ffffffff",
    "b3312fa7e23ee7e4988e056be3f82d19181d9c6efe8141120314088f5013875ac656398d8a2ed19d2a85c8edd3ec2aef",
    "aa87ca22be8b05378eb1c71ef320ad746e1d3b628ba79b9859f741e082542a385502f25dbf55296c3a545e3872760ab7",
    "3617de4a96262c6f5d9e98bf9292dc29f8f41dbd289a147ce9da3113b5f0b8c00a60b1ce1d7e819d7a431d7c90ea0e5f",
    "ffffffffffffffffffffffffffffffffffffffffffffffffc7634d81f4372ddf581a0db248b0a77aecec196accc52973"};
const CurveParameters kP521 = {
    "01ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffff",
    "0051953eb9618e1c9a1f929a21a0b68540eea2da725b99b315f3b8b489918ef109e156193951ec7e937b1652c0bd3bb1bf073573df883d"
    "2c34f1ef451fd46b503f00",
    "00c6858e06b70404e9cd9e3ecb662395b4429c648139053fb521f828af606b4d3dbaa14b5e77efe75928fe1dc127a2ffa8de3348b3c185"
    "6a429bf97e7e31c2e5bd66",
    "011839296a789a3bc0045c8a5fb42c7d1bd998f54449579b446817afbd17273e662c97ee72995ef42640c550b9013fad0761353c7086a2"
    "72c24088be94769fd16650",
    "01fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffa51868783bf2f966b7fcc0148f709a5d03bb5c9b889"
    "9c47aebb6fb71e91386409"};

// Turns hex into bytes, two digits per byte, most significant first. The lambda maps only '0'–'9'
// and 'a'–'f', so the strings must use lowercase digits.
Bytes hexBytes(const char* hex) {
  Bytes out;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    out.push_back(static_cast<uint8_t>(value(hex[i]) << 4 | value(hex[i + 1])));
  }
  return out;
}

// Jacobian coordinates in the Montgomery domain; Z = 0 is the point at infinity.
struct Point {
  Limbs x, y, z;
};

// Holds one curve's field and group order as Montgomery contexts. b_ and generator_ are stored
// already in the field's domain, so the point formulas can multiply them directly. The byte forms
// of p and n are kept for sizing coordinates and for hashToInteger.
class CurveMath {
 public:
  // fieldBytes_ and orderBytes_ are declared before field_ and order_, so they are initialised
  // first and the Montgomery contexts can be built from them. Reordering the member declarations
  // would build the contexts from empty vectors.
  explicit CurveMath(const CurveParameters& params)
      : fieldBytes_(hexBytes(params.p)),
        orderBytes_(hexBytes(params.n)),
        field_(fromBytes(fieldBytes_, limbsFor(fieldBytes_))),
        order_(fromBytes(orderBytes_, limbsFor(orderBytes_))) {
    const size_t n = field_.size();
    // b and the generator are read with the field's limb count and converted into the domain once,
    // here.
    b_ = field_.toDomain(fromBytes(hexBytes(params.b), n));
    generator_ = affine(fromBytes(hexBytes(params.gx), n), fromBytes(hexBytes(params.gy), n));
  }

  // Coordinate length in bytes, taken from p's bit count rather than its hex length. For example,
  // a 256-bit p gives 32 and a 521-bit p gives (521 + 7) / 8 = 66.
  size_t coordinateSize() const { return (bitCount(fieldBytes_) + 7) / 8; }
  const Montgomery& field() const { return field_; }
  const Montgomery& order() const { return order_; }
  const Bytes& orderBytes() const { return orderBytes_; }
  const Point& generator() const { return generator_; }

  // Lifts plain coordinates, which the callers keep below p, into the domain with Z = 1, so the
  // point is affine and Jacobian at once.
  Point affine(const Limbs& x, const Limbs& y) const {
    Limbs one(field_.size(), 0);
    one[0] = 1;
    return Point{field_.toDomain(x), field_.toDomain(y), field_.toDomain(one)};
  }

  // y^2 = x^3 - 3x + b, for a point given in affine form (z = 1).
  bool onCurve(const Point& point) const {
    const Montgomery& f = field_;
    const Limbs y2 = f.multiply(point.y, point.y);
    const Limbs x3 = f.multiply(f.multiply(point.x, point.x), point.x);
    const Limbs threeX = f.add(f.add(point.x, point.x), point.x);
    return compare(y2, f.add(f.sub(x3, threeX), b_)) == 0;
  }

  // Doubles using a = −3: alpha = 3(x − z²)(x + z²), the new z is (y + z)² − y² − z² = 2yz, and
  // 8y⁴ is subtracted for the new y. Infinity, and a point with y = 0, both double to infinity.
  Point twice(const Point& p) const {
    const Montgomery& f = field_;
    if (isZero(p.z) || isZero(p.y)) return infinity();
    const Limbs delta = f.multiply(p.z, p.z);
    const Limbs gamma = f.multiply(p.y, p.y);
    const Limbs beta = f.multiply(p.x, gamma);
    const Limbs t = f.multiply(f.sub(p.x, delta), f.add(p.x, delta));
    const Limbs alpha = f.add(f.add(t, t), t);
    const Limbs beta4 = f.add(f.add(beta, beta), f.add(beta, beta));
    Point r;
    r.x = f.sub(f.multiply(alpha, alpha), f.add(beta4, beta4));
    const Limbs yz = f.add(p.y, p.z);
    r.z = f.sub(f.sub(f.multiply(yz, yz), gamma), delta);
    const Limbs gamma2 = f.multiply(gamma, gamma);
    const Limbs gamma8 = f.add(f.add(f.add(gamma2, gamma2), f.add(gamma2, gamma2)),
                               f.add(f.add(gamma2, gamma2), f.add(gamma2, gamma2)));
    r.y = f.sub(f.multiply(alpha, f.sub(beta4, r.x)), gamma8);
    return r;
  }

  // Adds two Jacobian points. Both x and both y are brought to a common denominator (u1, u2, s1,
  // s2), then h = u2 − u1 and rr = 2(s2 − s1). h = 0 means equal x. If the y values are equal too,
  // it is the same point, which these formulas cannot add, so it goes to twice; otherwise q = −p
  // and the sum is infinity.
  Point sum(const Point& p, const Point& q) const {
    const Montgomery& f = field_;
    if (isZero(p.z)) return q;
    if (isZero(q.z)) return p;
    const Limbs z1z1 = f.multiply(p.z, p.z), z2z2 = f.multiply(q.z, q.z);
    const Limbs u1 = f.multiply(p.x, z2z2), u2 = f.multiply(q.x, z1z1);
    const Limbs s1 = f.multiply(f.multiply(p.y, q.z), z2z2);
    const Limbs s2 = f.multiply(f.multiply(q.y, p.z), z1z1);
    const Limbs h = f.sub(u2, u1);
    const Limbs rr = f.add(f.sub(s2, s1), f.sub(s2, s1));
    if (isZero(h)) return isZero(rr) ? twice(p) : infinity();
    const Limbs h2 = f.add(h, h);
    const Limbs i = f.multiply(h2, h2);
    const Limbs j = f.multiply(h, i);
    const Limbs v = f.multiply(u1, i);
    Point r;
    r.x = f.sub(f.sub(f.multiply(rr, rr), j), f.add(v, v));
    const Limbs s1j = f.multiply(s1, j);
    r.y = f.sub(f.multiply(rr, f.sub(v, r.x)), f.add(s1j, s1j));
    const Limbs zz = f.add(p.z, q.z);
    r.z = f.multiply(f.sub(f.sub(f.multiply(zz, zz), z1z1), z2z2), h);
    return r;
  }

  // u1 G + u2 Q, one pass over the bits of both scalars.
  Point combination(const Limbs& u1, const Point& g, const Limbs& u2, const Point& q) const {
    const Point both = sum(g, q);
    Point r = infinity();
    for (size_t i = u1.size() * 32; i-- > 0;) {
      r = twice(r);
      const bool a = (u1[i / 32] >> (i % 32)) & 1, b = (u2[i / 32] >> (i % 32)) & 1;
      if (a && b) r = sum(r, both);
      else if (a) r = sum(r, g);
      else if (b) r = sum(r, q);
    }
    return r;
  }

  // The affine x of a point, outside the domain; nullopt at infinity.
  std::optional<Limbs> affineX(const Point& p) const {
    if (isZero(p.z)) return std::nullopt;
    const Montgomery& f = field_;
    Limbs exponent = f.modulus();
    Limbs two(exponent.size(), 0);
    two[0] = 2;
    subtract(exponent, two);
    const Limbs zInverse = f.powerInDomain(p.z, exponent);
    return f.fromDomain(f.multiply(p.x, f.multiply(zInverse, zInverse)));
  }

 private:
  // All-zero limbs. Only z = 0 is what marks infinity for sum, twice and affineX.
  Point infinity() const { return Point{Limbs(field_.size(), 0), Limbs(field_.size(), 0), Limbs(field_.size(), 0)}; }

  Bytes fieldBytes_, orderBytes_;
  Montgomery field_, order_;
  Limbs b_;
  Point generator_;
};

// Each curve is built on its first request, and function-local static initialisation is
// thread-safe in C++11. Unknown gives nullptr, which the caller turns into false.
const CurveMath* curveFor(crypto::Curve curve) {
  switch (curve) {
    case crypto::Curve::P256: {
      static const CurveMath instance(kP256);
      return &instance;
    }
    case crypto::Curve::P384: {
      static const CurveMath instance(kP384);
      return &instance;
    }
    case crypto::Curve::P521: {
      static const CurveMath instance(kP521);
      return &instance;
    }
    case crypto::Curve::Unknown: break;
  }
  return nullptr;
}

}  // namespace

bool verifyEcdsaPortable(const EcPublicKey& key, ByteView hash, ByteView signature) {
  try {
    const CurveMath* curve = curveFor(key.curve);
    if (!curve) return false;
    const size_t size = curve->coordinateSize();
    // Only the uncompressed form is accepted: 0x04, then X, then Y, each coordinateSize bytes. A
    // 32-byte field needs 65 bytes. Compressed encodings fail here.
    if (key.point.size() != 1 + 2 * size || key.point[0] != 0x04) return false;
    const Montgomery& field = curve->field();
    const size_t fieldLimbs = field.size();
    const Limbs x = fromBytes(ByteView(key.point).subspan(1, size), fieldLimbs);
    const Limbs y = fromBytes(ByteView(key.point).subspan(1 + size, size), fieldLimbs);
    // Each coordinate must be a reduced field element, below p, before it enters the domain.
    if (compare(x, field.modulus()) >= 0 || compare(y, field.modulus()) >= 0) return false;
    const Point q = curve->affine(x, y);
    // A point off the curve is rejected before any arithmetic is done with it.
    if (!curve->onCurve(q)) return false;

    const Montgomery& order = curve->order();
    const size_t orderLimbs = order.size();
    const std::optional<SignaturePair> pair = readSignaturePair(signature, order.modulus());
    if (!pair) return false;
    const Limbs& r = pair->r;
    const Limbs& s = pair->s;

    const Limbs e = hashToInteger(hash, curve->orderBytes());
    // w = s^(n − 2) mod n is the inverse of s, because the order n is prime.
    Limbs exponent = order.modulus();
    Limbs two(orderLimbs, 0);
    two[0] = 2;
    subtract(exponent, two);
    const Limbs w = order.power(s, exponent);
    const Limbs u1 = order.multiplyMod(e, w);
    const Limbs u2 = order.multiplyMod(r, w);
    // The order and the field have the same limb count on these curves.
    const std::optional<Limbs> resultX = curve->affineX(curve->combination(u1, curve->generator(), u2, q));
    // A combination that lands on infinity has no x and can match no r.
    if (!resultX) return false;
    // The field x is reduced modulo n before comparing, since x may be as large as p while r is
    // below n.
    return compare(reduce(*resultX, order.modulus()), r) == 0;
  } catch (const asn::DerError&) {
    return false;
  }
}

}  // namespace crypto
