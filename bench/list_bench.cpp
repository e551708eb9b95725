// Large revocation and trust lists (made by bench/make-large-lists.py; paths in
// ZENTROVA_BIG_CRL and ZENTROVA_BIG_CATALOG): opening through the exports until
// the first paint, the memory that adds, and the entries window's commands.

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench.h"
#include "lister_exports.h"
#include "crypto/classify.h"
#include "ui/clipboard.h"
#include "dialogs/crl_entry_form.h"
#include "documents/document_lists.h"
#include "documents/entries_export.h"
#include "documents/entries_order.h"
#include "documents/loader.h"
#include "documents/tab_captions.h"
#include "documents/tab_rows.h"
#include "viewer/file_loader.h"
#include "viewer/module_state.h"

namespace {

std::wstring fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  return std::filesystem::path(value).wstring();
}

// ListLoadW until the first paint, median of a few rounds; the memory is
// measured in the first round, with the module already loaded.
void openThroughExports(const char* arch, const std::wstring& file, const char* name, int rounds, size_t entries) {
  HMODULE module = LoadLibraryW(std::filesystem::path(ZENTROVA_MODULE_PATH).c_str());
  if (!module) return;
  auto load = bench::exportOf<bench::ListLoadWFn>(module, "ListLoadW");
  auto close = bench::exportOf<bench::ListCloseWindowFn>(module, "ListCloseWindow");
  HWND lister = bench::createLister();
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    std::wstring path = file;
    const size_t before = bench::privateBytes();
    const auto start = bench::Clock::now();
    HWND window = load(lister, path.data(), 0);
    RedrawWindow(lister, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    times.push_back(bench::millisecondsSince(start));
    if (!window) {
      std::printf("bench %s_%s n/a (did not open)\n", name, arch);
      break;
    }
    if (round == 0 && entries) {
      const double added = static_cast<double>(bench::privateBytes()) - static_cast<double>(before);
      const double fileSize = static_cast<double>(std::filesystem::file_size(file));
      bench::report(arch, std::string(name) + "_memory_added", added / 1048576.0, "MB");
      bench::report(arch, std::string(name) + "_memory_beyond_file_per_entry", (added - fileSize) / entries, "B");
    }
    close(window);
    bench::pump();
  }
  DestroyWindow(lister);
  FreeLibrary(module);
  if (!times.empty()) bench::report(arch, std::string(name) + "_listload_to_first_paint", bench::median(times), "ms");
}

// Where the opening time goes: reading, classifying, parsing, building.
void openingSteps(const char* arch, const std::wstring& file) {
  zentrova::EnsureModuleServices();
  auto start = bench::Clock::now();
  std::vector<uint8_t> bytes = zentrova::ReadWholeFile(file);
  bench::report(arch, "big_crl_step_read", bench::millisecondsSince(start), "ms");
  start = bench::Clock::now();
  auto found = crypto::classify(bytes, &bytes);
  bench::report(arch, "big_crl_step_classify_and_parse", bench::millisecondsSince(start), "ms");
  if (!found || !found->parsed.crl) return;
  start = bench::Clock::now();
  zentrova::TCRL document(std::move(*found->parsed.crl));
  bench::report(arch, "big_crl_step_document", bench::millisecondsSince(start), "ms");
  // Off the opening: the thumbprint worker's work, after the first paint.
  start = bench::Clock::now();
  document.Thumbprints.Texts();
  bench::report(arch, "big_crl_thumbprints_worker", bench::millisecondsSince(start), "ms");
}

void entriesWindow(const char* arch, const std::wstring& file) {
  zentrova::EnsureModuleServices();
  zentrova::TDocuments documents(file);
  zentrova::LoadSettings settings;
  zentrova::loadDocumentsFromBytes(documents, zentrova::ReadWholeFile(file), settings);
  if (documents.CRLList.empty()) return;
  const zentrova::TCRL& crl = *documents.CRLList[0];

  // Opening until painted, median of three windows (the process's first
  // among them).
  std::vector<double> opens;
  for (int round = 0; round < 3; ++round) {
    const auto start = bench::Clock::now();
    dialogs::TCRLEntryForm form(crl);
    form.CreateFor(nullptr);
    ShowWindow(form.handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form.handle());
    opens.push_back(bench::millisecondsSince(start));
    bench::pump();
  }
  bench::report(arch, "crl_entries_window_first_open", opens.front(), "ms");
  bench::report(arch, "crl_entries_window_open", bench::median(opens), "ms");

  auto start = bench::Clock::now();
  {
    dialogs::TCRLEntryForm form(crl);
    form.CreateFor(nullptr);
    ShowWindow(form.handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form.handle());

    start = bench::Clock::now();
    form.SortByColumn(1);
    UpdateWindow(form.handle());
    bench::report(arch, "crl_entries_sort_by_serial", bench::millisecondsSince(start), "ms");

    start = bench::Clock::now();
    form.SortByColumn(2);
    bench::report(arch, "crl_entries_sort_by_date", bench::millisecondsSince(start), "ms");

    // The last entry in the list's order: the search walks every row first.
    const std::wstring serial = crl.SerialNumber(crl.Entries.back());
    start = bench::Clock::now();
    const auto found = zentrova::FindSerialNumber(crl, zentrova::ListOrder(crl.Entries.size()), serial);
    bench::report(arch, "crl_entries_find_serial", bench::millisecondsSince(start), "ms");
    if (!found) std::printf("bench crl_entries_find_serial_%s: not found\n", arch);

    // The texts alone, made as the menu makes them: the rest of the menu's
    // figures is handing them to the clipboard (under Wine a copy of the whole
    // text into the server; on Windows the block changes owner).
    start = bench::Clock::now();
    {
      ui::ClipboardText clip;
      dialogs::GeneralDateTimeTexts dates;
      std::wstring longDate;
      dates(longDate, asn::CivilTime{2000, 12, 28, 23, 59, 59, 0});
      clip.reserve(zentrova::CRLEntriesTSVLength(crl, longDate.size()));
      zentrova::WriteCRLEntriesTSV(crl, std::ref(dates), [&](std::wstring_view piece) { clip.append(piece); });
    }
    bench::report(arch, "crl_entries_export_tsv_text", bench::millisecondsSince(start), "ms");
    start = bench::Clock::now();
    {
      ui::ClipboardText clip;
      clip.reserve(zentrova::CRLEntriesXMLLength(crl));
      zentrova::WriteCRLEntriesXML(crl, [&](std::wstring_view piece) { clip.append(piece); });
    }
    bench::report(arch, "crl_entries_export_xml_text", bench::millisecondsSince(start), "ms");

    // The exports as the menu runs them, onto the clipboard.
    start = bench::Clock::now();
    form.mnCopyAllCSVClick();
    bench::report(arch, "crl_entries_export_tsv", bench::millisecondsSince(start), "ms");
    start = bench::Clock::now();
    form.mnCopyAllXMLClick();
    bench::report(arch, "crl_entries_export_xml", bench::millisecondsSince(start), "ms");
  }
}

// The structure tab of the list against its document tab: both fills, and
// the load of the list cut in half, which opens as its structure alone.
void structureTab(const char* arch, const std::wstring& file) {
  zentrova::EnsureModuleServices();
  const std::vector<uint8_t> bytes = zentrova::ReadWholeFile(file);
  zentrova::TDocuments documents(file);
  zentrova::LoadSettings settings;
  settings.ShowStructureTab = true;
  zentrova::loadDocumentsFromBytes(documents, bytes, settings);
  if (documents.CRLList.empty() || !documents.Structure) return;
  const int32_t structureIndex = zentrova::tabCount(zentrova::countTabs(documents)) - 1;
  for (const auto& [tab, name] : {std::pair{0, "big_crl_document_tab_rows"},
                                  std::pair{structureIndex, "big_crl_structure_tab_rows"}}) {
    const auto start = bench::Clock::now();
    zentrova::RowList rows;
    zentrova::buildTabRows(rows, documents, tab, {.now = 0});
    bench::report(arch, name, bench::millisecondsSince(start), "ms");
  }
  const std::vector<uint8_t> half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  zentrova::TDocuments cut(file);
  zentrova::LoadSettings plain;
  const auto start = bench::Clock::now();
  zentrova::loadDocumentsFromBytes(cut, half, plain);
  zentrova::RowList rows;
  zentrova::buildTabRows(rows, cut, 0, {.now = 0});
  bench::report(arch, "big_crl_cut_in_half_structure_load_and_rows", bench::millisecondsSince(start), "ms");
}

}  // namespace

void runListBenchmarks(const char* arch) {
  const std::wstring crl = fromEnvironment("ZENTROVA_BIG_CRL");
  if (!crl.empty() && std::filesystem::exists(crl)) {
    size_t entries = 0;
    if (const char* count = std::getenv("ZENTROVA_BIG_CRL_ENTRIES")) entries = std::strtoul(count, nullptr, 10);
    openThroughExports(arch, crl, "big_crl", 3, entries ? entries : 1200000);
    openingSteps(arch, crl);
    entriesWindow(arch, crl);
    structureTab(arch, crl);
  } else {
    std::printf("bench big_crl_%s n/a (no ZENTROVA_BIG_CRL)\n", arch);
  }
  const std::wstring catalog = fromEnvironment("ZENTROVA_BIG_CATALOG");
  if (!catalog.empty() && std::filesystem::exists(catalog)) openThroughExports(arch, catalog, "catalog_5000", 5, 0);
}
