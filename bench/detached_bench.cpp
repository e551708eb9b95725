// A detached signature beside a data file of gigabytes as the host meets it:
// ListLoadW to the first paint (the data file is read on a worker, so it must
// not delay it; the same signature with no data file beside it is the
// yardstick), and the time until the verdict reaches the "Verified" row. The
// files are made by bench/make-large-detached.py in the folder that
// ZENTROVA_BENCH_DETACHED names.

#include <windows.h>

#include <string>

#include "bench.h"
#include "documents/sign.h"
#include "lister_exports.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"

using namespace zentrova;

namespace {

void pumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// ListLoadW to the first paint of the file; the window, or none.
HWND openAndPaint(HWND lister, const std::wstring& file, double& firstPaint) {
  const auto start = bench::Clock::now();
  HWND window = ListLoadImpl(lister, file.c_str());
  RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  firstPaint = bench::millisecondsSince(start);
  return window;
}

}  // namespace

void runDetachedBenchmarks(const char* arch) {
  wchar_t folder[MAX_PATH * 2] = {};
  if (!GetEnvironmentVariableW(L"ZENTROVA_BENCH_DETACHED", folder, MAX_PATH * 2)) {
    std::printf("bench large_detached_%s n/a (ZENTROVA_BENCH_DETACHED not set)\n", arch);
    return;
  }
  const std::wstring base = std::wstring(folder) + L"\\";
  HWND lister = bench::createLister();

  double alone = 0;
  if (HWND window = openAndPaint(lister, base + L"alone.iso.p7s", alone)) {
    bench::report(arch, "detached_signature_alone_listload_to_first_paint", alone, "ms");
    ListCloseWindowImpl(window);
    pumpMessages();
  }

  double firstPaint = 0;
  const auto start = bench::Clock::now();
  HWND window = openAndPaint(lister, base + L"image.iso.p7s", firstPaint);
  TMainForm* form = window ? FindMainFormByHandle(window) : nullptr;
  if (!form || !form->Sign) {
    std::printf("bench large_detached_%s n/a (the signature did not open)\n", arch);
    DestroyWindow(lister);
    return;
  }
  bench::report(arch, "detached_4gib_data_file_listload_to_first_paint", firstPaint, "ms");
  while (form->Sign->DetachedCheck == TSign::TDetachedCheck::Running && bench::millisecondsSince(start) < 600000) {
    pumpMessages();
    Sleep(1);
  }
  bench::report(arch, "detached_4gib_data_file_verdict", bench::millisecondsSince(start), "ms");
  const bool verified = form->Sign->DetachedCheck == TSign::TDetachedCheck::Done && !form->Sign->Signers.empty() &&
                        form->Sign->Signers[0].Status;
  if (!verified) std::printf("bench detached_4gib_data_file_verified_%s no text\n", arch);
  ListCloseWindowImpl(window);
  pumpMessages();
  DestroyWindow(lister);
}
