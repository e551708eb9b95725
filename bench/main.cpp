#include "bench.h"

int main(int argc, char** argv) {
  const char* arch = argc > 1 ? argv[1] : (sizeof(void*) == 8 ? "x64" : "x86");
  runModuleBenchmarks(arch);
  runTreeBenchmarks(arch);
  runCertBenchmarks(arch);
  runSearchBenchmarks(arch);
  return 0;
}
