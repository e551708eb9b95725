// The large revocation list of bench/make-large-lists.py (ZENTROVA_BIG_CRL):
// classifying and parsing it, in processor time, without the window or the
// platform's file reading, so that the parser's own cost shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "crypto/classify.h"
#include "native_bench.h"

void runBigCrlBenchmark() {
  const char* path = std::getenv("ZENTROVA_BIG_CRL");
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) {
    std::printf("bench big_crl_native n/a (ZENTROVA_BIG_CRL names no file)\n");
    return;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t entries = 0;
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    std::vector<uint8_t> owned = bytes;  // taken over by the list, as the loader hands it over
    const std::clock_t start = std::clock();
    const auto found = crypto::classify(owned, &owned);
    best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    entries = found && found->parsed.crl ? found->parsed.crl->entries.size() : 0;
  }
  const double seconds = best;
  native_bench::report("big_crl_classify_and_parse_native", seconds * 1000, "ms");
  native_bench::report("big_crl_entries_native", static_cast<double>(entries), "entries");
}
