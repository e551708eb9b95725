// The module as the host meets it: loading, opening a small file until the
// first paint, closing.

#include <windows.h>

#include <filesystem>
#include <vector>

#include "bench.h"
#include "lister_exports.h"

// ListLoadW of a file until its window has painted, median of a few rounds.
double firstPaint(HMODULE module, HWND lister, std::wstring file, int rounds) {
  auto load = bench::exportOf<bench::ListLoadWFn>(module, "ListLoadW");
  auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = bench::Clock::now();
    HWND window = load(lister, file.data(), 0);
    RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    times.push_back(bench::millisecondsSince(start));
    if (!window) return -1;
    close(window);
    bench::pump();
  }
  return bench::median(times);
}

void runBundleFirstPaint(const char* arch, HWND lister) {
  const std::wstring bundle = L"Z:\\etc\\ssl\\certs\\ca-certificates.crt";
  if (GetFileAttributesW(bundle.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  HMODULE module = LoadLibraryW(std::filesystem::path(ZENTROVA_MODULE_PATH).c_str());
  if (!module) return;
  // The first round pays for the platform's one-time set-up, as the small
  // file's rounds above did; the figure is of a module already in use.
  const double ms = firstPaint(module, lister, bundle, 6);
  if (ms >= 0) bench::report(arch, "listload_to_first_paint_ca_bundle", ms, "ms");
  FreeLibrary(module);
}

void runModuleBenchmarks(const char* arch) {
  const std::filesystem::path modulePath = ZENTROVA_MODULE_PATH;
  std::wstring file = (std::filesystem::path(ZENTROVA_FIXTURES) / "cert_rsa2048.der").wstring();
  HWND lister = bench::createLister();
  std::vector<double> loads, opens, closes;
  bool opened = true;
  for (int round = 0; round < 15; ++round) {
    auto start = bench::Clock::now();
    HMODULE module = LoadLibraryW(modulePath.c_str());
    loads.push_back(bench::millisecondsSince(start));
    if (!module) return;
    auto load = bench::exportOf<bench::ListLoadWFn>(module, "ListLoadW");
    auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");

    start = bench::Clock::now();
    HWND window = load(lister, file.data(), 0);
    RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    opens.push_back(bench::millisecondsSince(start));
    if (!window) opened = false;

    start = bench::Clock::now();
    if (window) {
      close(window);
      bench::pump();
    }
    closes.push_back(bench::millisecondsSince(start));
    FreeLibrary(module);
  }
  runBundleFirstPaint(arch, lister);
  DestroyWindow(lister);
  bench::report(arch, "module_load", bench::median(loads), "ms");
  if (opened) {
    bench::report(arch, "listload_to_first_paint", bench::median(opens), "ms");
    bench::report(arch, "list_close_window", bench::median(closes), "ms");
  } else {
    std::printf("bench listload_to_first_paint_%s n/a (the fixture did not open)\n", arch);
  }
}
