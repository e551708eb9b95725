// The crafted message of bench/make-many-signers.py (thousands of copies of one
// certificate, tens of thousands of signers naming it), loaded as the viewer
// loads it, to the rows of its first tab: what ListLoadW spends on it before
// the window paints, without the window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "documents/document_lists.h"
#include "documents/loader.h"
#include "documents/sign.h"
#include "documents/tab_rows.h"
#include "fuzz_platform.h"
#include "native_bench.h"

void runManySignersBenchmark() {
  const char* path = std::getenv("ZENTROVA_BENCH_MANY_SIGNERS");
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) {
    std::printf("bench many_signers_native n/a (ZENTROVA_BENCH_MANY_SIGNERS names no file)\n");
    return;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fuzzing::installFuzzPlatform();
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    // Built and timed, then freed outside the time (closing the window is another figure).
    std::vector<uint8_t> fileBytes = bytes;
    auto documents = std::make_unique<zentrova::TDocuments>(L"many_signers.p7s");
    zentrova::LoadSettings settings;
    zentrova::RowList rows;
    const std::clock_t start = std::clock();
    zentrova::loadDocumentsFromBytes(*documents, std::move(fileBytes), settings);
    zentrova::buildTabRows(rows, *documents, 0, {.now = 0});
    best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    if (run == 0 && documents->Sign) {
      size_t named = 0, verified = 0, marked = 0;
      for (const zentrova::TSign::TSigner& signer : documents->Sign->Signers) {
        named += !signer.Signer.empty();
        verified += signer.Status;
      }
      for (const auto& cert : documents->CertList) marked += cert->Signing;
      native_bench::report("many_signers_signers_native", static_cast<double>(documents->Sign->Signers.size()),
                           "signers");
      native_bench::report("many_signers_named_and_verified_native", static_cast<double>(std::min(named, verified)),
                           "signers");
      native_bench::report("many_signers_marked_certificates_native", static_cast<double>(marked), "certificates");
    }
  }
  native_bench::report("many_signers_load_to_first_tab_rows_native", best * 1e3, "ms");
}
