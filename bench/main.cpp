#include <cstring>

#include "bench.h"

// zentrova_bench [ARCH [PART...]]: every part, or only the parts named
// (module, tree, cert, sign, list, search).
int main(int argc, char** argv) {
  const char* arch = argc > 1 ? argv[1] : (sizeof(void*) == 8 ? "x64" : "x86");
  const struct {
    const char* name;
    void (*run)(const char*);
  } parts[] = {{"module", runModuleBenchmarks}, {"tree", runTreeBenchmarks},  {"cert", runCertBenchmarks},
               {"sign", runSignBenchmarks},     {"list", runListBenchmarks},  {"search", runSearchBenchmarks}};
  for (const auto& part : parts) {
    bool wanted = argc <= 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], part.name) == 0;
    if (wanted) part.run(arch);
  }
  return 0;
}
