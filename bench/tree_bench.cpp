#include "bench.h"

// Filled in by the tree control's benchmarks.
void runTreeBenchmarks(const char*) {}
