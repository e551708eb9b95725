#include "documents/tab_captions.h"

#include "documents/documents.h"

namespace zentrova {

std::wstring DocumentTabCaption(const TDocuments& d, int32_t TabIndex) {
  const std::optional<ConstTabDocument> shown = DocumentOnTab(d, TabIndex);
  if (!shown) return {};
  if (shown->Cert)
    return certTabCaption(shown->Cert->IssuerShort, shown->Cert->SubjectShort, shown->Cert->SerialNumber,
                          shown->Cert->SelfSigned);
  if (shown->CSR) return shown->CSR->SubjectShort;
  if (shown->CRL) return crlTabCaption(shown->CRL->IssuerShort, shown->CRL->ThisUpdate);
  return captionForKind(shown->Type);
}

TColor DocumentTabColor(const TDocuments& d, int32_t TabIndex) {
  const std::optional<ConstTabDocument> shown = DocumentOnTab(d, TabIndex);
  if (!shown) return 0;
  if (shown->Cert) return tabFontColor(dtCert, shown->Cert->Signing, shown->Cert->SelfSigned);
  return tabFontColor(shown->Type, false, false);
}

}  // namespace zentrova
