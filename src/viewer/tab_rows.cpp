/*
 * Fills a row list for the tab at TabIndex. Only certificate tabs add rows, built from the
 * certificate that the tab maps to.
 */
#include "viewer/tab_rows.h"

#include "viewer/cert_rows.h"

namespace zentrova {

void BuildTabRows(RowList& rows, const TDocuments& documents, int32_t TabIndex, asn::DateTime now) {
  const TabCounts counts = CountTabs(documents);
  // An index outside the tabs leaves rows unchanged.
  if (TabIndex < 0 || TabIndex >= tabCount(counts)) return;
  switch (GetDocTypeByTab(counts, TabIndex)) {
    case dtCert:
      BuildCertRows(rows, *documents.CertList.at(static_cast<size_t>(GetCertIdxByTab(counts, TabIndex))), documents,
                    now);
      break;
    default:
      break;
  }
}

}  // namespace zentrova
