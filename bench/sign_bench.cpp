// A large signed executable as the host meets it: ListLoadW to the first paint
// (the file hash check must not delay it), and the time until the check's
// verdict reaches the "File hash check" row. The file is made by
// bench/make-large-signed-exe.py and named by ZENTROVA_BENCH_SIGNED_EXE.

#include <windows.h>

#include <string>

#include "bench.h"
#include "lister_exports.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"
#include "documents/sign.h"

using namespace zentrova;

void runSignBenchmarks(const char* arch) {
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
