#pragma once
// The rows of any tab, built from its document: the one builder that the tree,
// the search, the dump and the fuzz target all read.

#include "documents/document_lists.h"
#include "documents/list_rows.h"
#include "documents/row_model.h"
#include "documents/tab_captions.h"

namespace zentrova {

struct TabRowOptions {
  asn::DateTime now = 0;  // the time the rows are read at (validity, days left)
  bool ShowSignValue = false;
  // A window's fill shows a large list's thumbprints as pending; every other
  // reader gets the texts.
  PendingThumbprints pending = PendingThumbprints::Compute;
};

// The rows of the tab's document in pieces: the signature tab's come a group
// of signers at a time, every other tab's in one piece. A tab that does not
// exist has one empty piece. The pieces read the documents when they run, so
// the documents must outlive them.
RowPieces tabRowPieces(const TDocuments& documents, int32_t TabIndex, const TabRowOptions& options);
// Every piece at once.
void buildTabRows(RowList& rows, const TDocuments& documents, int32_t TabIndex, const TabRowOptions& options);

}  // namespace zentrova
