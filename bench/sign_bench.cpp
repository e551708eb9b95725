// Signed files as the host meets them. A large signed executable: ListLoadW to
// the first paint (the file hash check must not delay it), and the time until
// the check's verdict reaches the "File hash check" row; the file is made by
// bench/make-large-signed-exe.py and named by ZENTROVA_BENCH_SIGNED_EXE. A
// crafted message of thousands of certificates and tens of thousands of
// signers naming them (bench/make-many-signers.py, ZENTROVA_BENCH_MANY_SIGNERS):
// ListLoadW to the first paint of its signature tab.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench.h"
#include "lister_exports.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"
#include "documents/sign.h"

using namespace zentrova;

namespace {

void manySigners(const char* arch) {
  wchar_t path[MAX_PATH * 2] = {};
  if (!GetEnvironmentVariableW(L"ZENTROVA_BENCH_MANY_SIGNERS", path, MAX_PATH * 2)) {
    std::printf("bench many_signers_%s n/a (ZENTROVA_BENCH_MANY_SIGNERS not set)\n", arch);
    return;
  }
  HWND lister = bench::createLister();
  std::vector<double> times, processorTimes;
  for (int round = 0; round < 3; ++round) {
    const auto start = bench::Clock::now();
    const double processorStart = bench::threadMilliseconds();
    HWND window = ListLoadImpl(lister, path);
    RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    times.push_back(bench::millisecondsSince(start));
    processorTimes.push_back(bench::threadMilliseconds() - processorStart);
    const TMainForm* form = window ? FindMainFormByHandle(window) : nullptr;
    if (!form || !form->Sign) {
      std::printf("bench many_signers_%s n/a (the file did not open with a signature)\n", arch);
      if (window) ListCloseWindowImpl(window);
      DestroyWindow(lister);
      return;
    }
    if (round == 0) {
      // What the rows show: every signer named and verified, every copy of the certificate marked.
      size_t named = 0, verified = 0, marked = 0;
      for (const TSign::TSigner& signer : form->Sign->Signers) {
        named += !signer.Signer.empty();
        verified += signer.Status;
      }
      for (const auto& cert : form->CertList) marked += cert->Signing;
      std::printf("bench many_signers_signers_%s %zu signers\n", arch, form->Sign->Signers.size());
      std::printf("bench many_signers_named_and_verified_%s %zu signers\n", arch, std::min(named, verified));
      std::printf("bench many_signers_certificates_%s %zu certificates\n", arch, form->CertList.size());
      std::printf("bench many_signers_marked_certificates_%s %zu certificates\n", arch, marked);
    }
    ListCloseWindowImpl(window);
    bench::pump();
  }
  DestroyWindow(lister);
  bench::report(arch, "many_signers_listload_to_first_paint", bench::median(times), "ms");
  bench::report(arch, "many_signers_listload_to_first_paint_processor", bench::median(processorTimes), "ms");
}

void largeSignedExe(const char* arch) {
  wchar_t path[MAX_PATH * 2] = {};
  if (!GetEnvironmentVariableW(L"ZENTROVA_BENCH_SIGNED_EXE", path, MAX_PATH * 2)) {
    std::printf("bench large_signed_exe_%s n/a (ZENTROVA_BENCH_SIGNED_EXE not set)\n", arch);
    return;
  }
  HWND lister = bench::createLister();
  const auto start = bench::Clock::now();
  HWND window = ListLoadImpl(lister, path);
  RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const double firstPaint = bench::millisecondsSince(start);
  TMainForm* form = window ? FindMainFormByHandle(window) : nullptr;
  if (!form || !form->Sign) {
    std::printf("bench large_signed_exe_%s n/a (the file did not open with a signature)\n", arch);
    DestroyWindow(lister);
    return;
  }
  MSG msg;
  while (form->Sign->WinTrustStatus == kChecking && bench::millisecondsSince(start) < 600000) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(1);
  }
  const double verdict = bench::millisecondsSince(start);
  bench::report(arch, "large_signed_exe_listload_to_first_paint", firstPaint, "ms");
  bench::report(arch, "large_signed_exe_file_hash_check_final", verdict, "ms");
  if (form->Sign->WinTrustStatus != L"OK")
    std::printf("bench large_signed_exe_file_hash_check_verdict_%s %ls text\n", arch, form->Sign->WinTrustStatus.c_str());
  ListCloseWindowImpl(window);
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  DestroyWindow(lister);
}

}  // namespace

void runSignBenchmarks(const char* arch) {
  largeSignedExe(arch);
  manySigners(arch);
}
