#include <cstring>

#include "bench.h"

// zentrova_bench [ARCH [PART...]]: every part, or only the parts named (module,
// tree, cert, sign, list, search, detached, huge). The module part measures a process's first
// window in fresh processes of this program, which it starts with the part
// first-window-child.
int main(int argc, char** argv) {
  const char* arch = argc > 1 ? argv[1] : (sizeof(void*) == 8 ? "x64" : "x86");
  const struct {
    const char* name;
    void (*run)(const char*);
    bool onlyWhenNamed;
  } parts[] = {{"module", runModuleBenchmarks, false}, {"tree", runTreeBenchmarks, false},
               {"cert", runCertBenchmarks, false},     {"sign", runSignBenchmarks, false},
               {"list", runListBenchmarks, false},     {"search", runSearchBenchmarks, false},
               // Last: they read gigabytes, and what runs right after them
               // meets a system still busy with the pages they went through.
               {"detached", runDetachedBenchmarks, false},
               {"huge", runHugeFileBenchmarks, false},
               {"first-window-child", runFirstWindowChild, true}};
  for (const auto& part : parts) {
    bool wanted = argc <= 2 && !part.onlyWhenNamed;
    for (int i = 2; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], part.name) == 0;
    if (wanted) part.run(arch);
  }
  return 0;
}
