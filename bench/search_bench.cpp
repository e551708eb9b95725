// The host's search when it finds nothing: every cell of every tab is compared
// (case-insensitive, the blank-free test on hex rows), in a 2,000-certificate
// PEM file made here and in the system's CA bundle. Driven through the exports.

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench.h"
#include "lister_exports.h"

namespace {

// The fixture certificate 2,000 times, each with its own serial number (same
// length, so no length changes; the signature no longer fits, which nothing
// here checks).
std::filesystem::path writeManyCertificates(const std::filesystem::path& folder, int count) {
  std::ifstream in(std::filesystem::path(ZENTROVA_FIXTURES) / "cert_rsa2048.der", std::ios::binary);
  std::vector<uint8_t> der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A two-byte DER INTEGER (tag, length, then the value 0x10 0x01) taken as the fixture's serial
  // number; the two value bytes start two bytes past the match.
  const uint8_t serial[] = {0x02, 0x02, 0x10, 0x01};
  const auto at = std::search(der.begin(), der.end(), std::begin(serial), std::end(serial));
  const std::filesystem::path path = folder / "certificates_2000.pem";
  // Without that serial nothing is written and the empty path makes runSearchBenchmarks skip the
  // 2,000-certificate run.
  if (at == der.end()) return {};
  const size_t offset = static_cast<size_t>(at - der.begin()) + 2;
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < count; ++i) {
    // The high byte stays between 0x10 and 0x17 for 2,000 copies, below 0x80, so the INTEGER stays
    // positive and two bytes long; for example i = 300 gives 0x11 0x2C.
    der[offset] = static_cast<uint8_t>(0x10 + (i >> 8));
    der[offset + 1] = static_cast<uint8_t>(i & 0xFF);
    DWORD size = 0;
    // The first call only asks for the size; the second writes the PEM text and sets size to its
    // length, so the resize drops the unused tail.
    CryptBinaryToStringA(der.data(), static_cast<DWORD>(der.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size);
    std::string pem(size, '\0');
    CryptBinaryToStringA(der.data(), static_cast<DWORD>(der.size()), CRYPT_STRING_BASE64HEADER, pem.data(), &size);
    pem.resize(size);
    out << pem;
  }
  return path;
}

// ok is true only when the file opened and no round found the text; tabs stays 0 when no tab
// control is found.
struct Searched {
  double milliseconds = 0;
  int tabs = 0;
  bool ok = false;
};

Searched searchNothing(HMODULE module, HWND lister, const std::wstring& file) {
  auto load = bench::exportOf<bench::ListLoadWFn>(module, "ListLoadW");
  auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");
  auto search = bench::exportOf<bench::ListSearchTextWFn>(module, "ListSearchTextW");
  std::wstring name = file;
  // A null window means the file did not open, and the default Searched with ok false is returned.
  HWND window = load(lister, name.data(), 0);
  if (!window) return {};
  bench::pump();
  HWND tabs = FindWindowExW(window, nullptr, L"SysTabControl32", nullptr);
  std::vector<double> times;
  bool found = false;
  for (int round = 0; round < 3; ++round) {
    // A fresh copy each round, because ListSearchTextW receives a writable buffer.
    std::wstring text = L"no such text 0f1e2d";
    const auto start = bench::Clock::now();
    // A return of 0 counts as a hit. Once found is set, later rounds skip the search, and the run
    // is reported as n/a anyway.
    found = found || search(window, text.data(), 0) == 0;
    times.push_back(bench::millisecondsSince(start));
  }
  // The median of the three rounds; ok is the opposite of found.
  Searched result{bench::median(times), 0, !found};
  // Tabs are counted after the timed rounds, so the message does not weigh on the time.
  if (tabs) result.tabs = static_cast<int>(SendMessageW(tabs, 0x1304 /* TCM_GETITEMCOUNT */, 0, 0));
  close(window);
  bench::pump();
  return result;
}

}  // namespace

void runSearchBenchmarks(const char* arch) {
  // Without the viewer module there is nothing to drive, so the function returns before making any
  // files.
  HMODULE module = LoadLibraryW(std::filesystem::path(ZENTROVA_MODULE_PATH).c_str());
  if (!module) return;
  HWND lister = bench::createLister();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id in the folder name keeps concurrent runs from sharing or deleting each other's
  // files.
  const std::filesystem::path folder = std::filesystem::path(temp) / ("zentrova-search-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path many = writeManyCertificates(folder, 2000);
  const auto run = [&](const std::wstring& file, const char* name) {
    const Searched searched = searchNothing(module, lister, file);
    if (!searched.ok) {
      std::printf("bench %s_%s n/a (did not open, or found something)\n", name, arch);
      return;
    }
    bench::report(arch, name, searched.milliseconds, "ms");
    std::printf("bench %s_tabs_%s %d tabs\n", name, arch, searched.tabs);
    std::fflush(stdout);
  };
  if (!many.empty()) run(many.wstring(), "search_nothing_2000_certificates");
  const std::wstring bundle = L"Z:\\etc\\ssl\\certs\\ca-certificates.crt";
  // The bundle run happens only when that file exists.
  if (GetFileAttributesW(bundle.c_str()) != INVALID_FILE_ATTRIBUTES) run(bundle, "search_nothing_ca_bundle");
  // The error_code overload keeps a failed cleanup from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  DestroyWindow(lister);
  FreeLibrary(module);
}
