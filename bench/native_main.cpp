/*
 * Runs the decoding, many-signer and big CRL benchmarks, returning the decoding result.
 */
#include "native_bench.h"

int main() {
  const int decoding = runDecodingBenchmarks();
  runManySignersBenchmark();
  runBigCrlBenchmark();
  return decoding;
}
