#pragma once
// The native benchmark program (optimised, no sanitizers): its parts, and how
// they time their work. Each part prints lines "bench NAME VALUE UNIT".

#include <cstdio>
#include <ctime>

namespace native_bench {

inline void report(const char* name, double value, const char* unit) {
  std::printf("bench %s %.3f %s\n", name, value, unit);
  std::fflush(stdout);
}

// Best of a few runs, in seconds of this process's processor time: the work is
// single-threaded, and the machines that run this are shared, so wall time
// would measure the neighbours.
template <typename Work>
double timeBest(int runs, Work&& work) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const std::clock_t start = std::clock();
    work();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (seconds < best) best = seconds;
  }
  return best;
}

}  // namespace native_bench

// The value formatters' throughput; non-zero when their results were lost.
int runDecodingBenchmarks();
// The crafted message of bench/make-many-signers.py, named by
// ZENTROVA_BENCH_MANY_SIGNERS: loaded to the rows of its first tab.
void runManySignersBenchmark();
// The large revocation list named by ZENTROVA_BIG_CRL, classified and parsed.
void runBigCrlBenchmark();
