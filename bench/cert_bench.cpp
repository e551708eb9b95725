// Certificates: loading and filling one, and a whole bundle of CA certificates
// with every tab's rows built, as the viewer and the dump do.

#include <windows.h>

#include <filesystem>
#include <vector>

#include "bench.h"
#include "documents/document_lists.h"
#include "documents/tab_rows.h"
#include "viewer/clock.h"
#include "viewer/file_loader.h"
#include "viewer/module_state.h"

namespace {

using namespace zentrova;

// Milliseconds to load the file and build the rows of every tab.
double loadAndFill(const std::wstring& file, size_t* certificates) {
  const auto start = bench::Clock::now();
  TDocuments documents(file);
  loadDocumentsFromFile(documents, {});
  const int32_t tabs = tabCount(countTabs(documents));
  for (int32_t tab = 0; tab < tabs; ++tab) {
    RowList rows;
    buildTabRows(rows, documents, tab, {.now = NowLocal()});
  }
  if (certificates) *certificates = documents.CertList.size();
  return bench::millisecondsSince(start);
}

}  // namespace

void runCertBenchmarks(const char* arch) {
  EnsureModuleServices();
  const std::wstring one = (std::filesystem::path(ZENTROVA_FIXTURES) / "cert_rsa2048.der").wstring();
  std::vector<double> times;
  for (int i = 0; i < 20; ++i) times.push_back(loadAndFill(one, nullptr));
  bench::report(arch, "load_and_fill_one_certificate", bench::median(times), "ms");

  const std::wstring bundle = L"Z:\\etc\\ssl\\certs\\ca-certificates.crt";
  if (GetFileAttributesW(bundle.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  times.clear();
  size_t count = 0;
  for (int i = 0; i < 5; ++i) times.push_back(loadAndFill(bundle, &count));
  bench::report(arch, "load_and_fill_ca_bundle", bench::median(times), "ms");
  std::printf("bench ca_bundle_certificates_%s %zu certificates\n", arch, count);
  std::fflush(stdout);
}
