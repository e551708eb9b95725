// Files of gigabytes as the file manager offers them: ListLoadW to the first
// paint of a 3 GiB signed executable, and to "no window" for a 1 GiB unsigned
// one and a 100 MB file of no object named .cer, with the memory each adds.
// The files are sparse (they take no disk space), made here in the temporary
// folder and removed afterwards.

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "lister_exports.h"
#include "support/huge_files.h"
#include "viewer/file_loader.h"

namespace {

// ListLoadW until the first paint (or until it returned no window), median of
// three rounds, and the private memory the first round left in use while the
// window is open.
void measure(const char* arch, HMODULE module, const std::wstring& file, const std::string& name, bool opens) {
  auto load = bench::exportOf<bench::ListLoadWFn>(module, "ListLoadW");
  auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");
  HWND lister = bench::createLister();
  std::vector<double> times;
  for (int round = 0; round < 3; ++round) {
    std::wstring path = file;
    const size_t before = bench::privateBytes();
    const auto start = bench::Clock::now();
    HWND window = load(lister, path.data(), 0);
    if (window) RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    times.push_back(bench::millisecondsSince(start));
    if ((window != nullptr) != opens) {
      std::printf("bench %s_%s n/a (%s)\n", name.c_str(), arch, opens ? "did not open" : "opened");
      break;
    }
    if (round == 0)
      bench::report(arch, name + "_memory_added", (static_cast<double>(bench::privateBytes()) - before) / 1048576.0, "MB");
    if (window) close(window);
    bench::pump();
  }
  DestroyWindow(lister);
  if (!times.empty()) bench::report(arch, name, bench::median(times), "ms");
}

}  // namespace

void runHugeFileBenchmarks(const char* arch) {
  HMODULE module = LoadLibraryW(std::filesystem::path(ZENTROVA_MODULE_PATH).c_str());
  if (!module) return;
  // The signed fixture with its certificate table moved to 3 GiB.
  const std::vector<uint8_t> image =
      zentrova::ReadWholeFile((std::filesystem::path(ZENTROVA_FIXTURES) / "pe_signed.exe").wstring());
  const uint64_t movedTo = 3ull << 30;
  const testing_support::MovedSignature moved = testing_support::MoveCertificateTable(image, movedTo);
  {
    testing_support::SparseFile signedFile(L"zentrova-bench-3gib-signed.exe", movedTo + moved.table.size());
    signedFile.write(0, moved.headers);
    signedFile.write(movedTo, moved.table);
    signedFile.close();
    measure(arch, module, signedFile.path(), "huge_signed_exe_3gib_listload_to_first_paint", true);
  }
  {
    testing_support::SparseFile unsignedFile(L"zentrova-bench-1gib-unsigned.exe", 1ull << 30);
    unsignedFile.write(0, std::vector<uint8_t>(image.begin(), image.begin() + 1024));
    unsignedFile.close();
    measure(arch, module, unsignedFile.path(), "huge_unsigned_exe_1gib_listload_to_no_window", false);
  }
  {
    testing_support::SparseFile noObject(L"zentrova-bench-100mb-no-object.cer", 100ull << 20);
    noObject.write(0, {0x8F, 0x03, 0x01, 0xC2, 0x55});
    noObject.close();
    measure(arch, module, noObject.path(), "no_object_cer_100mb_listload_to_no_window", false);
  }
  FreeLibrary(module);
}
