#include "documents/tab_rows.h"

#include "documents/cert_rows.h"
#include "documents/document_on_tab.h"
#include "documents/documents.h"
#include "documents/key_rows.h"
#include "documents/sign_rows.h"
#include "documents/structure_rows.h"

namespace zentrova {

namespace {

void buildWholeTab(RowList& rows, const TDocuments& documents, const ConstTabDocument& shown,
                   const TabRowOptions& options) {
  if (shown.Cert) BuildCertRows(rows, *shown.Cert, documents, options.now);
  if (shown.CTL) BuildCTLRows(rows, *shown.CTL, documents, options.ShowSignValue, options.pending);
  if (shown.CRL) BuildCRLRows(rows, *shown.CRL, documents, options.pending);
  if (shown.CSR) BuildCSRRows(rows, *shown.CSR, documents);
  if (shown.PK) BuildPKRows(rows, *shown.PK, documents);
  if (shown.PubKey) BuildPubKeyRows(rows, *shown.PubKey, documents);
  if (shown.Structure) BuildStructureRows(rows, *shown.Structure);
}

}  // namespace

RowPieces TabRowPieces(const TDocuments& documents, int32_t TabIndex, const TabRowOptions& options) {
  const std::optional<ConstTabDocument> shown = DocumentOnTab(documents, TabIndex);
  if (shown && shown->Sign) return SignRowPieces(*shown->Sign, documents, options.ShowSignValue);
  return [&documents, shown, options](RowList& rows) {
    if (shown) buildWholeTab(rows, documents, *shown, options);
    return false;
  };
}

void BuildTabRows(RowList& rows, const TDocuments& documents, int32_t TabIndex, const TabRowOptions& options) {
  const RowPieces pieces = TabRowPieces(documents, TabIndex, options);
  while (pieces(rows)) {
  }
}

}  // namespace zentrova
