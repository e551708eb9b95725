#pragma once
// The viewed file read from disk and handed to the loader of the documents.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crypto/signed_message.h"
#include "documents/loader.h"

namespace zentrova {

// Reads documents.FileName and fills the document lists, asking for a PFX
// password through prompt and remembering the one that opened a PFX for the
// module's later files; adds the structure tab after the documents when
// ShowStructureTab is set. Throws SilentAbort when the file yields nothing to
// show (an executable without a signature, a file that is no object).
void loadDocumentsFromFile(TDocuments& documents, const PasswordPrompt& prompt, bool ShowStructureTab = false);

// The whole file; throws when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::wstring& fileName);

// A signature file read again as a signed message (its document keeps no copy
// of the message); nullopt when it holds none, throws when it cannot be read.
std::optional<crypto::SignedMessage> ReadSignedMessage(const std::wstring& fileName);

}  // namespace zentrova
