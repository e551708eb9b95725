#include "decoding/binary_to_decimal.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <vector>

namespace asn {

namespace {

// Decimal numbers are held as little-endian limbs of nine digits; binary ones
// as little-endian 32-bit words.
using Limbs = std::vector<uint32_t>;
using Words = std::vector<uint32_t>;
constexpr uint32_t kLimbBase = 1000000000;

// Below these sizes the quadratic methods are faster than the transforms.
constexpr size_t kLeafWords = 48;
constexpr size_t kSchoolbookLimbs = 64;

void trim(std::vector<uint32_t>& v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
}

Limbs leafToDecimal(Words words) {
  Limbs limbs;
  trim(words);
  while (!words.empty()) {
    uint64_t remainder = 0;
    for (size_t i = words.size(); i-- > 0;) {
      const uint64_t current = (remainder << 32) | words[i];
      words[i] = static_cast<uint32_t>(current / kLimbBase);
      remainder = current % kLimbBase;
    }
    limbs.push_back(static_cast<uint32_t>(remainder));
    trim(words);
  }
  return limbs;
}

Limbs schoolbookMultiply(const Limbs& a, const Limbs& b) {
  std::vector<uint64_t> acc(a.size() + b.size() + 1, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      const uint64_t t = acc[i + j] + uint64_t{a[i]} * b[j] + carry;
      acc[i + j] = t % kLimbBase;
      carry = t / kLimbBase;
    }
    size_t k = i + b.size();
    while (carry != 0) {
      const uint64_t t = acc[k] + carry;
      acc[k++] = t % kLimbBase;
      carry = t / kLimbBase;
    }
  }
  Limbs out(acc.begin(), acc.end());
  trim(out);
  return out;
}

using Complex = std::complex<double>;

// Plain multiplication: operator* of std::complex goes through a library call
// that handles infinities, which costs most of the transform's time.
inline Complex times(const Complex& a, const Complex& b) {
  return Complex(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// Roots of unity for transforms of up to a size: entries [k, 2k) serve the
// stage of half-width k, so one table serves every smaller size too. Computed in
// long double, so the error does not grow with the size.
class Roots {
 public:
  const std::vector<Complex>& forSize(size_t n) {
    if (roots_.size() < n) grow(n);
    return roots_;
  }

 private:
  void grow(size_t n) {
    using Precise = std::complex<long double>;
    std::vector<Precise> precise(n, Precise(1, 0));
    roots_.assign(n, Complex(1, 0));
    for (size_t k = 2; k < n; k *= 2) {
      const long double angle = std::acos(-1.0L) / static_cast<long double>(k);
      const long double c = std::cos(angle), s = std::sin(angle);
      for (size_t i = k; i < 2 * k; ++i) {
        const Precise& half = precise[i / 2];
        precise[i] = (i & 1) ? Precise(half.real() * c - half.imag() * s, half.real() * s + half.imag() * c) : half;
        roots_[i] = Complex(static_cast<double>(precise[i].real()), static_cast<double>(precise[i].imag()));
      }
    }
  }

  std::vector<Complex> roots_;
};

void transform(std::vector<Complex>& a, const std::vector<Complex>& roots) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t k = 1; k < n; k *= 2) {
    for (size_t i = 0; i < n; i += 2 * k) {
      for (size_t j = 0; j < k; ++j) {
        const Complex z = times(roots[j + k], a[i + j + k]);
        a[i + j + k] = a[i + j] - z;
        a[i + j] += z;
      }
    }
  }
}

// Each limb is cut into three digits of base 1000, small enough that the
// convolution stays exact in double precision for every size we meet.
Limbs transformMultiply(const Limbs& a, const Limbs& b, Roots& rootTable) {
  const size_t digitsA = a.size() * 3, digitsB = b.size() * 3;
  size_t n = 1;
  while (n < digitsA + digitsB) n <<= 1;
  std::vector<Complex> f(n, Complex(0, 0));
  for (size_t i = 0; i < a.size(); ++i) {
    f[3 * i] = Complex(a[i] % 1000, 0);
    f[3 * i + 1] = Complex(a[i] / 1000 % 1000, 0);
    f[3 * i + 2] = Complex(a[i] / 1000000, 0);
  }
  for (size_t i = 0; i < b.size(); ++i) {
    f[3 * i].imag(b[i] % 1000);
    f[3 * i + 1].imag(b[i] / 1000 % 1000);
    f[3 * i + 2].imag(b[i] / 1000000);
  }
  // (a + ib)^2 = a^2 - b^2 + 2iab: half the imaginary part is the product.
  const std::vector<Complex>& roots = rootTable.forSize(n);
  transform(f, roots);
  for (Complex& x : f) x = times(x, x);
  std::reverse(f.begin() + 1, f.end());
  transform(f, roots);
  const double scale = 0.5 / static_cast<double>(n);
  std::vector<uint64_t> digits(digitsA + digitsB + 2, 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const uint64_t term = i < n ? static_cast<uint64_t>(std::llround(f[i].imag() * scale)) : 0;
    const uint64_t t = term + carry;
    digits[i] = t % 1000;
    carry = t / 1000;
  }
  Limbs out((digits.size() + 2) / 3, 0);
  for (size_t i = 0; i < digits.size(); ++i) {
    static constexpr uint32_t kPlace[] = {1, 1000, 1000000};
    out[i / 3] += static_cast<uint32_t>(digits[i]) * kPlace[i % 3];
  }
  trim(out);
  return out;
}


void addInPlace(Limbs& sum, const Limbs& addend) {
  if (sum.size() < addend.size()) sum.resize(addend.size(), 0);
  uint32_t carry = 0;
  for (size_t i = 0; i < sum.size(); ++i) {
    if (i >= addend.size() && carry == 0) break;
    uint32_t t = sum[i] + (i < addend.size() ? addend[i] : 0) + carry;
    carry = t >= kLimbBase ? 1 : 0;
    if (carry) t -= kLimbBase;
    sum[i] = t;
  }
  if (carry) sum.push_back(carry);
}

class Converter {
 public:
  Limbs convert(const Words& words, size_t begin, size_t end) {
    if (end - begin <= kLeafWords) return leafToDecimal(Words(words.begin() + begin, words.begin() + end));
    const size_t half = (end - begin) / 2;
    Limbs high = convert(words, begin + half, end);
    Limbs result = multiply(high, powerOfWordBase(half));
    addInPlace(result, convert(words, begin, begin + half));
    trim(result);
    return result;
  }

 private:
  Limbs multiply(const Limbs& a, const Limbs& b) {
    if (a.empty() || b.empty()) return {};
    if (a.size() < kSchoolbookLimbs || b.size() < kSchoolbookLimbs) return schoolbookMultiply(a, b);
    return transformMultiply(a, b, roots_);
  }

  // 2^(32 * count) in decimal limbs, remembered: the halving meets few sizes.
  const Limbs& powerOfWordBase(size_t count) {
    auto found = powers_.find(count);
    if (found != powers_.end()) return found->second;
    Limbs value;
    if (count <= kLeafWords) {
      Words one(count + 1, 0);
      one[count] = 1;
      value = leafToDecimal(one);
    } else {
      value = multiply(powerOfWordBase(count / 2), powerOfWordBase(count - count / 2));
    }
    return powers_.emplace(count, std::move(value)).first->second;
  }

  std::map<size_t, Limbs> powers_;
  Roots roots_;
};

}  // namespace

std::string BinaryToDecimal(ByteView bigEndian) {
  Words words((bigEndian.size() + 3) / 4, 0);
  for (size_t i = 0; i < bigEndian.size(); ++i) {
    const size_t fromEnd = bigEndian.size() - 1 - i;
    words[fromEnd / 4] |= uint32_t{bigEndian[i]} << (8 * (fromEnd % 4));
  }
  trim(words);
  if (words.empty()) return "0";
  Converter converter;
  const Limbs limbs = converter.convert(words, 0, words.size());
  std::string text = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    text.append(9 - part.size(), '0');
    text += part;
  }
  return text;
}

}  // namespace asn
