// Throughput of the value formatters on one large value, with memcpy of the
// same bytes as the ceiling. Prints "bench NAME VALUE UNIT" lines.
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "decoding/der_dump.h"
#include "decoding/hex_format.h"
#include "decoding/integer_format.h"
#include "native_bench.h"

namespace {

using native_bench::report;
using native_bench::timeBest;

asn::Bytes lengthPrefix(uint8_t tag, size_t size) {
  return {tag, 0x84, static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 8),
          static_cast<uint8_t>(size)};
}

}  // namespace

int runDecodingBenchmarks() {
  constexpr size_t kSize = 8 << 20;
  std::mt19937 generator(1);
  asn::Bytes payload(kSize);
  for (uint8_t& b : payload) b = static_cast<uint8_t>(generator());
  const double megabytes = static_cast<double>(kSize) / (1 << 20);

  // One OCTET STRING of random bytes: the walk reads it, then shows it in hex.
  asn::Bytes value = lengthPrefix(asn::kTagOctetString, kSize);
  value.insert(value.end(), payload.begin(), payload.end());
  bool isHex = false;
  size_t sink = 0;
  const double dump = timeBest(3, [&] { sink += asn::DumpDer(value, isHex).size(); });
  report("dumpder_throughput", megabytes / dump, "MB/s");

  const double hex = timeBest(3, [&] { sink += asn::FormatHex(payload).size(); });
  report("formathex_throughput", megabytes / hex, "MB/s");

  std::vector<uint8_t> copy(kSize);
  const double copying = timeBest(5, [&] {
    std::memcpy(copy.data(), payload.data(), kSize);
    sink += copy[sink % kSize];
  });
  report("memcpy_ceiling", megabytes / copying, "MB/s");

  // Decimal text of INTEGERs: a 4096-bit modulus and a 1 MB value.
  const asn::Bytes modulus(payload.begin(), payload.begin() + 512);
  const double small = timeBest(5, [&] {
    for (int i = 0; i < 1000; ++i) sink += asn::FormatInteger(modulus).size();
  });
  report("formatinteger_4096bit", small * 1e3, "us");
  const asn::Bytes huge(payload.begin(), payload.begin() + (1 << 20));
  const double large = timeBest(2, [&] { sink += asn::FormatInteger(huge).size(); });
  report("formatinteger_1mb", large * 1e3, "ms");

  return sink == 0 ? 1 : 0;
}
