#pragma once
// The rows of any tab, built from its document: the tree, the dump and the
// search read these.

#include "documents/document_lists.h"
#include "documents/row_model.h"
#include "documents/tab_captions.h"

namespace zentrova {

// The rows of the tab's document as a fill shows them at "now" (with the
// signature values when ShowSignValue is set); builds nothing for a tab that
// does not exist.
void BuildTabRows(RowList& rows, const TDocuments& documents, int32_t TabIndex, asn::DateTime now,
                  bool ShowSignValue = false);

}  // namespace zentrova
