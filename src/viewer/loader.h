#pragma once
// Turns the viewed file into documents.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crypto/signed_message.h"
#include "crypto/x509_common.h"
#include "documents/message_documents.h"

namespace zentrova {

class TDocuments;

// Asks for a PFX password, pre-filled with the one last tried; nullopt when the
// user cancels.
using PasswordPrompt = std::function<std::optional<std::wstring>(const std::wstring& lastTried)>;

// Chooses the loader by the file's extension and fills the document lists;
// throws SilentAbort when the file yields no document.
void LoadDocuments(TDocuments& documents, const PasswordPrompt& prompt);

// The loaders, for the tests and for documents that carry others.
void LoadCert(TDocuments& documents);
void LoadPFX(TDocuments& documents, const PasswordPrompt& prompt);
void LoadPEM(TDocuments& documents, const std::vector<uint8_t>& fileBytes);
bool LoadCSR(TDocuments& documents, asn::ByteView bytes);
bool LoadPK(TDocuments& documents, asn::ByteView bytes);
bool LoadRPK(TDocuments& documents, asn::ByteView bytes);
bool LoadPubKey(TDocuments& documents, asn::ByteView bytes);

// The lines of a text file: a byte-order mark selects UTF-8 or UTF-16, anything
// else is the system's ANSI code page.
std::vector<std::wstring> ReadTextLines(const std::vector<uint8_t>& bytes);

// The whole file; throws when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::wstring& fileName);

}  // namespace zentrova
