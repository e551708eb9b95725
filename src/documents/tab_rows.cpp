#include "documents/tab_rows.h"

#include "documents/cert_rows.h"
#include "documents/key_rows.h"
#include "documents/sign_rows.h"
#include "documents/list_rows.h"
#include "documents/structure_rows.h"

namespace zentrova {

void BuildTabRows(RowList& rows, const TDocuments& documents, int32_t TabIndex, asn::DateTime now,
                  bool ShowSignValue) {
  const TabCounts counts = CountTabs(documents);
  if (TabIndex < 0 || TabIndex >= tabCount(counts)) return;
  switch (GetDocTypeByTab(counts, TabIndex)) {
    case dtCert:
      BuildCertRows(rows, *documents.CertList.at(static_cast<size_t>(GetCertIdxByTab(counts, TabIndex))), documents,
                    now);
      break;
    case dtSign:
      if (documents.Sign) BuildSignRows(rows, *documents.Sign, documents, ShowSignValue);
      break;
    case dtCTL:
      BuildCTLRows(rows, *documents.CTLList.at(static_cast<size_t>(GetCTLIdxByTab(counts, TabIndex))), documents,
                   ShowSignValue);
      break;
    case dtCRL:
      BuildCRLRows(rows, *documents.CRLList.at(static_cast<size_t>(GetCRLIdxByTab(counts, TabIndex))), documents);
      break;
    case dtCSR:
      BuildCSRRows(rows, *documents.CSRList.at(static_cast<size_t>(GetCSRIdxByTab(counts, TabIndex))), documents);
      break;
    case dtPK:
      BuildPKRows(rows, *documents.PKList.at(static_cast<size_t>(GetPKIdxByTab(counts, TabIndex))), documents);
      break;
    case dtPubKey:
      BuildPubKeyRows(rows, *documents.PubKeyList.at(static_cast<size_t>(GetPubKeyIdxByTab(counts, TabIndex))),
                      documents);
      break;
    case dtStructure:
      if (documents.Structure) BuildStructureRows(rows, *documents.Structure);
      break;
    default:
      break;
  }
}

}  // namespace zentrova
