#pragma once
// The rows of a revocation list's and a trust list's field trees. Their entries
// are not rows: they have their own windows, and the trees show their number.

#include "documents/cert_rows.h"
#include "documents/crl.h"
#include "documents/ctl.h"

namespace zentrova {

// The captions of the thumbprint rows, whose values a worker may fill later.
inline const wchar_t kSHA1ThumbprintCaption[] = L"SHA1 Thumbprint";
inline const wchar_t kMD5ThumbprintCaption[] = L"MD5 Thumbprint";

// From this many extensions on, a trust list shows them as one collapsed row.
inline constexpr size_t kMaxListedCTLExtensions = 10;

// What the thumbprint rows hold while a large list's texts are still pending:
// the texts themselves, computed now, for whatever reads the rows (a search,
// the dump); or kComputing, for the tree's fill, whose first paint must not
// wait for them.
enum class PendingThumbprints { Compute, ShowComputing };

void BuildCRLRows(RowList& rows, const TCRL& crl, const TDocuments& documents,
                  PendingThumbprints pending = PendingThumbprints::Compute);
// A trust list's header, extensions and thumbprints, then the signer groups of
// its signature as the signature tab shows them.
void BuildCTLRows(RowList& rows, const TCTL& ctl, const TDocuments& documents, bool ShowSignValue = false,
                  PendingThumbprints pending = PendingThumbprints::Compute);

// A trust list's extension rows under parent, in order.
void AddCTLExtensionRows(RowList& rows, const TCTL& ctl, Row* parent);
// Turns the collapsed extension row into the ordinary group it stands for:
// the extensions as its children, expanded, without the count.
void ExpandCollapsedExtensions(Row& row, const TCTL& ctl);

}  // namespace zentrova
