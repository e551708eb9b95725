#pragma once
// The rows of a signed message's field tree: a short header, then one group
// per signer. The signer groups serve a trust list's own signature as well.

#include "documents/document_lists.h"
#include "documents/row_model.h"
#include "documents/sign.h"

namespace zentrova {

// The header and the signer groups of the window's signed message.
void BuildSignRows(RowList& rows, const TSign& sign, const TDocuments& documents, bool ShowSignValue);
// The same rows in pieces: the header with the first signer groups, then a
// bounded number of groups a call. The pieces refer to sign and documents.
RowPieces SignRowPieces(const TSign& sign, const TDocuments& documents, bool ShowSignValue);

// One group per signer, in the order of Signers, at the top level. A trust
// list's tree captions time stamps "Timestamp" alone, without their kind.
void AddSignerRows(RowList& rows, const TSign& sign, bool ShowSignValue, bool TimeStampKindInCaption = true);

inline const wchar_t kVerifiedCaption[] = L"Verified";

// A signer's "Verified" row: "detached" before a file is chosen, kChecking
// while it is read, kNotCheckedUnreadable when it could not be, else the
// verdict with the file's name. Every signer's row is built from this.
TNodeRec VerifiedCell(const TSign& sign, const TSign::TSigner& signer);

// The note that nested signatures were left out; empty when none were.
std::wstring NestingNote(const TSign& sign);

}  // namespace zentrova
