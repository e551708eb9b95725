// The dump command: loads each file with the plug-in's own loader and prints
// every tab's rows from the same row builders as the tree.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crypto/crl.h"
#include "documents/cert.h"
#include "documents/crl.h"
#include "documents/sign_rows.h"
#include "documents/tab_rows.h"
#include "documents/trust_status.h"
#include "dump_format.h"
#include "viewer/check_prc.h"
#include "viewer/check_win_trust.h"
#include "viewer/clock.h"
#include "viewer/file_loader.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"

namespace {

using namespace zentrova;

// Exit code 2 marks bad arguments, apart from 1 for a file that failed to load.
int usage() {
  std::fputs("usage: zdump [--json] [--wait] [--structure] [--entries] [--password P] FILE...\n", stderr);
  return 2;
}

void write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushes after each file, so its output is out before the next file loads.
  std::fflush(stdout);
}

// The entries of a list, from its own bytes; the date in UTC, so that it reads
// the same in every time zone.
std::vector<dump::CrlEntry> crlEntries(const TCRL& crl) {
  // Each serial byte becomes two lower-case digits, 0x0A giving "0a", and leading zero bytes are
  // kept.
  static const char digits[] = "0123456789abcdef";
  std::vector<dump::CrlEntry> entries;
  entries.reserve(crl.Entries.size());
  for (const TCRL::TEntry& record : crl.Entries) {
    dump::CrlEntry& entry = entries.emplace_back();
    for (uint8_t byte : crl.SerialBytes(record)) {
      entry.serial += digits[byte >> 4];
      entry.serial += digits[byte & 15];
    }
    const asn::CivilTime t = crypto::unpackTime(crypto::revocationDate(*crl.Data, record));
    char date[40];
    std::snprintf(date, sizeof(date), "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    entry.revocationDate = date;
    entry.extensions = crl.ExtCount(record);
  }
  return entries;
}

// Validates every certificate and waits for the engine's answers.
void validateAll(TDocuments& documents) {
  TWindowWorkers workers(nullptr);
  for (const auto& cert : documents.CertList) cert->SetTrustStatus(workers);
  // Polls every 10 ms. A certificate whose CheckPrc is empty is not waited on.
  for (const auto& cert : documents.CertList)
    while (cert->CheckPrc && !cert->TakeValidationResult()) Sleep(10);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Binary mode keeps "\n" from becoming "\r\n" and writes the UTF-8 bytes unchanged.
  _setmode(_fileno(stdout), _O_BINARY);
  bool json = false, wait = false, structure = false, entries = false;
  std::optional<std::wstring> password;
  std::vector<std::wstring> files;
  // A trailing --password with no value fails its own test and is then caught by the "--" check,
  // giving usage().
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--json") json = true;
    else if (arg == L"--wait") wait = true;
    else if (arg == L"--structure") structure = true;
    else if (arg == L"--entries") entries = true;
    else if (arg == L"--password" && i + 1 < argc) password = argv[++i];
    else if (arg.rfind(L"--", 0) == 0) return usage();
    else files.push_back(arg);
  }
  if (files.empty()) return usage();

  initializeModule();
  EnsureModuleServices();
  // Once a file fails, status stays 1; later files that load do not reset it.
  int status = 0;
  for (const std::wstring& file : files) {
    dump::FileDump result;
    result.file = file;
    TDocuments documents(file);
    // The option answers the first prompt; a wrong password then fails the
    // load as a cancelled prompt does.
    bool asked = false;
    const PasswordPrompt prompt = [&](const std::wstring&) -> std::optional<std::wstring> {
      // Without --password every prompt gets no answer at once; with it, only the first prompt is
      // answered.
      if (asked || !password) return std::nullopt;
      asked = true;
      return password;
    };
    try {
      loadDocumentsFromFile(documents, prompt, structure);
      result.opened = true;
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zdump: %s: %s\n", dump::utf8(file).c_str(), e.what());
      status = 1;
    }
    if (result.opened) {
      result.formatType = documents.FormatType;
      const bool embedded = documents.Sign && documents.Sign->IsEmbedded();
      // --wait blocks until every certificate's validation and an embedded signature's WinTrust
      // check are done. Without it, the statuses get the placeholder texts a tab shows before
      // those checks end.
      if (wait) {
        validateAll(documents);
        if (embedded) documents.Sign->WinTrustStatus = WinTrustText(TCheckWinTrust::Execute(file));
      } else {
        // As in the first fill of a tab never shown.
        for (const auto& cert : documents.CertList)
          if (cert->TrustStatus.empty()) cert->TrustStatus = kValidating;
        if (embedded) documents.Sign->WinTrustStatus = kChecking;
      }
      const int32_t tabs = tabCount(countTabs(documents));
      for (int32_t tab = 0; tab < tabs; ++tab) {
        dump::Tab& out = result.tabs.emplace_back();
        out.index = tab;
        out.caption = documentTabCaption(documents, tab);
        // The document on this tab supplies both the type name and, for a revocation list, the
        // entries.
        const auto shown = documentOnTab(documents, tab);
        out.docType = docTypeName(shown->type);
        buildTabRows(out.rows, documents, tab, {.now = NowLocal()});
        // Entries are added only with --entries and only for a tab whose document has a CRL.
        if (entries && shown->crl) out.entries = crlEntries(*shown->crl);
      }
    }
    // Every file named gets output, a failed one with opened false and no tabs.
    write(json ? dump::toJson(result) : dump::toText(result));
  }
  return status;
}
