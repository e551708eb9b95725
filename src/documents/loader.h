#pragma once
// Turns the bytes of a viewed file into documents. Reading the file is the
// caller's business; nothing here touches a file or a window.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crypto/classify.h"
#include "crypto/pfx.h"
#include "crypto/signed_message.h"
#include "crypto/x509_common.h"
#include "documents/message_documents.h"

namespace zentrova {

class TDocuments;

// A load that found nothing to show: the window is not created, and no
// message is shown.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return ""; }
};

// Asks for a PFX password, pre-filled with the one last tried; nullopt when the
// user cancels.
using PasswordPrompt = std::function<std::optional<std::wstring>(const std::wstring& lastTried)>;

struct LoadSettings {
  PasswordPrompt Prompt;         // none: a PFX that needs a password stays closed
  std::wstring LastPFXPassword;  // tried first; on return, the one that opened a PFX
  crypto::PfxLimits PfxLimits;
  // The structure tab after the documents of a file that opens (a file that
  // claims to be an object and opens as none shows it alone, always).
  bool ShowStructureTab = false;
};

// Chooses the loader by the extension of documents.FileName and fills the
// document lists from the file's bytes. A file that yields no document shows
// its structure when it claims to be an object; otherwise the load throws
// SilentAbort. The bytes are taken: a revocation list, which may run to tens
// of megabytes, keeps them as its own instead of a copy (unless the structure
// tab is asked for, which keeps them).
void loadDocumentsFromBytes(TDocuments& documents, std::vector<uint8_t> fileBytes, LoadSettings& settings);

// An executable's documents from its embedded signature alone, as
// loadDocumentsFromBytes would load them from the whole file; throws SilentAbort when
// it is no signed message.
void LoadEmbeddedSignature(TDocuments& documents, std::vector<uint8_t> signature);

// The loaders, for the tests and for documents that carry others.
void LoadCert(TDocuments& documents, std::vector<uint8_t> fileBytes);
void LoadPFX(TDocuments& documents, const std::vector<uint8_t>& fileBytes, LoadSettings& settings);
void LoadPEM(TDocuments& documents, const std::vector<uint8_t>& fileBytes);
bool LoadCSR(TDocuments& documents, asn::ByteView bytes);
bool LoadPK(TDocuments& documents, asn::ByteView bytes);
bool LoadRPK(TDocuments& documents, asn::ByteView bytes);
bool LoadPubKey(TDocuments& documents, asn::ByteView bytes);

}  // namespace zentrova
