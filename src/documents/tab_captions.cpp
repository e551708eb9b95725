/*
 * Captions and colours each tab from the document that documentOnTab finds for it. Certificates,
 * requests and CRLs are captioned by their names, and other kinds by a fixed caption. A tab with
 * no document gets an empty caption and colour 0.
 */
#include "documents/tab_captions.h"

#include "documents/documents.h"

namespace zentrova {

std::wstring documentTabCaption(const TDocuments& d, int32_t TabIndex) {
  const std::optional<ConstTabDocument> shown = documentOnTab(d, TabIndex);
  if (!shown) return {};
  if (shown->cert)
    return certTabCaption(shown->cert->IssuerShort, shown->cert->SubjectShort, shown->cert->SerialNumber,
                          shown->cert->SelfSigned);
  // A request's caption is its short subject alone.
  if (shown->csr) return shown->csr->SubjectShort;
  if (shown->crl) return crlTabCaption(shown->crl->IssuerShort, shown->crl->ThisUpdate);
  return captionForKind(shown->type);
}

TColor documentTabColor(const TDocuments& d, int32_t TabIndex) {
  const std::optional<ConstTabDocument> shown = documentOnTab(d, TabIndex);
  if (!shown) return 0;
  if (shown->cert) return tabFontColor(dtCert, shown->cert->Signing, shown->cert->SelfSigned);
  return tabFontColor(shown->type, false, false);
}

}  // namespace zentrova
