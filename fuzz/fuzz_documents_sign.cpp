// A signed message from bytes to the rows of its signature tab: every signer
// with its signing time, counter-signature, time-stamp tokens and nested
// signatures, the certificates they carry, the matching and the verdicts.
#include <cstddef>
#include <cstdint>

#include "documents/document_lists.h"
#include "documents/message_documents.h"
#include "documents/sign_rows.h"
#include "fuzz_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::installFuzzPlatform();
  try {
    const crypto::SignedMessage message = crypto::parseSignedMessage(asn::ByteView(data, size));
    zentrova::TDocuments documents;
    zentrova::LoadSignedMessage(documents, message, 10);
    if (!documents.Sign) return 0;
    zentrova::RowList rows;
    zentrova::BuildSignRows(rows, *documents.Sign, documents, true);
    documents.Sign->VerifyDetached(message, asn::ByteView(data, size / 2), L"data");
  } catch (const asn::DerError&) {
  }
  return 0;
}
