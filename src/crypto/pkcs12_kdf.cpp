#include "crypto/pkcs12_kdf.h"

namespace crypto {

namespace {

// Fills a block-multiple buffer with repetitions of source (nothing when source is empty).
Bytes stretch(ByteView source, size_t v) {
  if (source.empty()) return {};
  // Rounds up to whole blocks: with v = 64, a 20-byte salt gives 64 bytes and a 70-byte one gives
  // 128.
  const size_t size = v * ((source.size() + v - 1) / v);
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = source[i % source.size()];
  return out;
}

}  // namespace

Bytes pkcs12DeriveKey(const Primitives& primitives, Digest digest, ByteView password, ByteView salt,
                      uint32_t iterations, Pkcs12Purpose purpose, size_t length) {
  // Zero iterations count as one, so each round hashes at least once.
  if (iterations == 0) iterations = 1;
  const size_t u = digestSize(digest);
  const size_t v = digestBlockSize(digest);
  const Bytes d(v, static_cast<uint8_t>(purpose));
  Bytes i = stretch(salt, v);
  const Bytes p = stretch(password, v);
  i.insert(i.end(), p.begin(), p.end());

  Bytes out;
  out.reserve(length + u);
  Bytes input;
  while (out.size() < length) {
    input = d;
    input.insert(input.end(), i.begin(), i.end());
    Bytes a = primitives.digest(digest, input);
    for (uint32_t n = 1; n < iterations; ++n) a = primitives.digest(digest, a);
    out.insert(out.end(), a.begin(), a.end());
    if (out.size() >= length || i.empty()) continue;
    // I_j = (I_j + B + 1) mod 2^(v*8) for each v-byte block of I.
    const Bytes b = stretch(a, v);
    for (size_t block = 0; block < i.size(); block += v) {
      unsigned carry = 1;
      // Big-endian addition from the last byte to the first; the carry out of the first byte is
      // dropped, which is the mod 2^(v*8).
      for (size_t k = v; k-- > 0;) {
        carry += i[block + k] + b[k];
        i[block + k] = static_cast<uint8_t>(carry);
        carry >>= 8;
      }
    }
  }
  out.resize(length);
  return out;
}

}  // namespace crypto
