#include <cstring>

#include "bench.h"

// zentrova_bench [ARCH [GROUP]]: GROUP (module, tree, cert, sign, list, search)
// runs that group alone, for profiling one figure.
int main(int argc, char** argv) {
  const char* arch = argc > 1 ? argv[1] : (sizeof(void*) == 8 ? "x64" : "x86");
  const char* only = argc > 2 ? argv[2] : nullptr;
  const struct {
    const char* name;
    void (*run)(const char*);
  } groups[] = {{"module", runModuleBenchmarks}, {"tree", runTreeBenchmarks}, {"cert", runCertBenchmarks},
                {"sign", runSignBenchmarks},     {"list", runListBenchmarks}, {"search", runSearchBenchmarks}};
  for (const auto& group : groups)
    if (!only || std::strcmp(only, group.name) == 0) group.run(arch);
  return 0;
}
