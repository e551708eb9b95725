/*
 * Builds a tab's rows from its document through a single RowPieces callable. A signature document
 * takes SignRowPieces. Every other document is built whole in one call that returns false.
 */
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
  if (shown.cert) BuildCertRows(rows, *shown.cert, documents, options.now);
  if (shown.ctl) BuildCTLRows(rows, *shown.ctl, documents, options.ShowSignValue, options.pending);
  if (shown.crl) BuildCRLRows(rows, *shown.crl, documents, options.pending);
  if (shown.csr) BuildCSRRows(rows, *shown.csr, documents);
  if (shown.pk) BuildPKRows(rows, *shown.pk, documents);
  if (shown.pubKey) BuildPubKeyRows(rows, *shown.pubKey, documents);
  if (shown.structure) BuildStructureRows(rows, *shown.structure);
}

}  // namespace

RowPieces tabRowPieces(const TDocuments& documents, int32_t TabIndex, const TabRowOptions& options) {
  const std::optional<ConstTabDocument> shown = documentOnTab(documents, TabIndex);
  if (shown && shown->sign) return SignRowPieces(*shown->sign, documents, options.ShowSignValue);
  // shown and options are copied into the lambda, but documents is captured by reference, so the
  // documents must outlive the pieces.
  return [&documents, shown, options](RowList& rows) {
    if (shown) buildWholeTab(rows, documents, *shown, options);
    return false;
  };
}

void buildTabRows(RowList& rows, const TDocuments& documents, int32_t TabIndex, const TabRowOptions& options) {
  const RowPieces pieces = tabRowPieces(documents, TabIndex, options);
  // Calls the pieces until one returns false.
  while (pieces(rows)) {
  }
}

}  // namespace zentrova
