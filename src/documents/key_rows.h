#pragma once
// The rows of the field trees of requests, private keys and public keys: flat
// lists, only the request's subject is a group.

#include "documents/csr.h"
#include "documents/document_lists.h"
#include "documents/pk.h"
#include "documents/pub_key.h"
#include "documents/row_model.h"

namespace zentrova {

void BuildCSRRows(RowList& rows, const TCSR& csr, const TDocuments& documents);
void BuildPKRows(RowList& rows, const TPK& pk, const TDocuments& documents);
void BuildPubKeyRows(RowList& rows, const TPubKey& pubKey, const TDocuments& documents);

}  // namespace zentrova
