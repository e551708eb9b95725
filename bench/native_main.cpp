#include "native_bench.h"

int main() {
  const int decoding = runDecodingBenchmarks();
  runManySignersBenchmark();
  return decoding;
}
