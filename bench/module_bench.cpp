// The module as the host meets it: loading, opening a small file until the
// first paint, closing; and the system's CA bundle (144 certificates) until
// the first paint, in a process's first window and in later ones.

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "lister_exports.h"

namespace {

const wchar_t kBundle[] = L"Z:\\etc\\ssl\\certs\\ca-certificates.crt";

const std::filesystem::path kModule = ZENTROVA_MODULE_PATH;

// ListLoadW of the file until its window has painted; -1 when it did not open.
double openAndPaint(HMODULE module, HWND lister, std::wstring file, HWND& window) {
  auto load = bench::exportOf<bench::ListLoadWFn>(module, "ListLoadW");
  const auto start = bench::Clock::now();
  window = load(lister, file.data(), 0);
  RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const double ms = bench::millisecondsSince(start);
  return window ? ms : -1;
}

// Lets the host's loop run with the window open, as a user looks at it: the
// workers that the window starts once it has painted run meanwhile.
void lookAt(HWND window) {
  const DWORD end = GetTickCount() + 100;
  while (IsWindow(window) && GetTickCount() < end) {
    bench::pump();
    Sleep(5);
  }
}

// Opening the bundle, median of a few rounds in a module already in use (the
// small file's rounds have set the platform up).
void runBundleFirstPaint(const char* arch, HWND lister) {
  if (GetFileAttributesW(kBundle) == INVALID_FILE_ATTRIBUTES) return;
  HMODULE module = LoadLibraryW(kModule.c_str());
  if (!module) return;
  auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");
  std::vector<double> times;
  for (int round = 0; round < 6; ++round) {
    HWND window = nullptr;
    const double ms = openAndPaint(module, lister, kBundle, window);
    if (ms < 0) break;
    times.push_back(ms);
    lookAt(window);
    close(window);
    bench::pump();
  }
  if (!times.empty()) bench::report(arch, "listload_to_first_paint_ca_bundle", bench::median(times), "ms");
  FreeLibrary(module);
}

// The first window of a process pays for the platform's one-time set-up
// (libraries, fonts, the chain engine's stores): the bundle opened once in a
// fresh process, median of a few processes.
void runBundleFirstWindow(const char* arch) {
  if (GetFileAttributesW(kBundle) == INVALID_FILE_ATTRIBUTES) return;
  wchar_t self[MAX_PATH];
  if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return;
  std::vector<double> times;
  for (int process = 0; process < 5; ++process) {
    const std::string output = bench::runAndRead(
        std::wstring(L"\"") + self + L"\" " + std::wstring(arch, arch + std::strlen(arch)) + L" first-window-child");
    const size_t at = output.find("first-window ");
    if (at != std::string::npos) times.push_back(std::atof(output.c_str() + at + 13));
  }
  if (!times.empty())
    bench::report(arch, "listload_to_first_paint_ca_bundle_first_window", bench::median(times), "ms");
}

}  // namespace

void runFirstWindowChild(const char*) {
  HWND lister = bench::createLister();
  HMODULE module = LoadLibraryW(kModule.c_str());
  if (!module) return;
  HWND window = nullptr;
  const double ms = openAndPaint(module, lister, kBundle, window);
  if (ms >= 0) std::printf("first-window %.3f\n", ms);
  std::fflush(stdout);
  if (window) {
    lookAt(window);
    bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow")(window);
    bench::pump();
  }
  FreeLibrary(module);
  DestroyWindow(lister);
}

void runModuleBenchmarks(const char* arch) {
  std::wstring file = (std::filesystem::path(ZENTROVA_FIXTURES) / "cert_rsa2048.der").wstring();
  HWND lister = bench::createLister();
  std::vector<double> loads, opens, closes;
  bool opened = true;
  for (int round = 0; round < 15; ++round) {
    auto start = bench::Clock::now();
    HMODULE module = LoadLibraryW(kModule.c_str());
    loads.push_back(bench::millisecondsSince(start));
    if (!module) return;
    auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");

    HWND window = nullptr;
    const double ms = openAndPaint(module, lister, file, window);
    opens.push_back(ms);
    if (ms < 0) opened = false;

    if (window) lookAt(window);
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
  runBundleFirstWindow(arch);
  bench::report(arch, "module_load", bench::median(loads), "ms");
  if (opened) {
    bench::report(arch, "listload_to_first_paint", bench::median(opens), "ms");
    bench::report(arch, "list_close_window", bench::median(closes), "ms");
  } else {
    std::printf("bench listload_to_first_paint_%s n/a (the fixture did not open)\n", arch);
  }
}
