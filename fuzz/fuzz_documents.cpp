// A file's whole path through the viewer, without the window: bytes,
// classification, the loader, every tab's caption and rows, and their text.
// The file is offered under both names that choose a loader, and a password
// prompt answers the fixtures' password once; the structure tab is asked for
// too, and a file that opens as nothing shows it alone.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "documents/document_lists.h"
#include "documents/entries_export.h"
#include "documents/loader.h"
#include "documents/row_text.h"
#include "documents/tab_captions.h"
#include "documents/tab_rows.h"
#include "fuzz_platform.h"

namespace {

// 01.07.2050 12:00: some rows are flagged, most are not.
constexpr asn::DateTime kNow = 54970.5;

void showEveryTab(const zentrova::TDocuments& documents) {
  const int32_t tabs = zentrova::tabCount(zentrova::countTabs(documents));
  for (int32_t tab = 0; tab < tabs; ++tab) {
    (void)zentrova::documentTabCaption(documents, tab);
    (void)zentrova::documentTabColor(documents, tab);
    zentrova::RowList rows;
    zentrova::buildTabRows(rows, documents, tab, {.now = kNow});
    (void)zentrova::RowsToText(rows);
  }
}

// What the entries windows draw and export: a list's entry texts are made
// only when asked for, so they are asked for here.
void showEntries(const zentrova::TDocuments& documents) {
  const zentrova::TextSink ignore = [](std::wstring_view) {};
  for (const auto& crl : documents.CRLList) {
    for (const zentrova::TCRL::TEntry& entry : crl->Entries) {
      (void)crl->SerialNumber(entry);
      (void)crl->RevocationDate(entry);
      for (size_t i = 0, count = crl->ExtCount(entry); i < count; ++i) (void)crl->Ext(entry, i);
    }
    zentrova::WriteCRLEntriesTSV(
        *crl, [](std::wstring& out, const asn::CivilTime& local) { out += std::to_wstring(local.day); }, ignore);
    zentrova::WriteCRLEntriesXML(*crl, ignore);
  }
  for (const auto& ctl : documents.CTLList) zentrova::WriteCTLEntriesXML(*ctl, ignore);
}

void load(const std::vector<uint8_t>& bytes, const wchar_t* fileName, bool showStructureTab) {
  zentrova::LoadSettings settings;
  settings.ShowStructureTab = showStructureTab;
  bool asked = false;
  settings.Prompt = [&asked](const std::wstring&) -> std::optional<std::wstring> {
    if (asked) return std::nullopt;
    asked = true;
    return L"Zentrova-pass1";
  };
  // Iteration counts come from the input; a user may wait for a large one, a
  // fuzzer should not.
  settings.PfxLimits.maxIterations = 4096;
  zentrova::TDocuments documents(fileName);
  try {
    zentrova::loadDocumentsFromBytes(documents, bytes, settings);
  } catch (const zentrova::SilentAbort&) {
    return;
  }
  showEveryTab(documents);
  showEntries(documents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::installFuzzPlatform();
  const std::vector<uint8_t> bytes(data, data + size);
  load(bytes, L"input.cer", true);
  load(bytes, L"input.pfx", false);
  return 0;
}
