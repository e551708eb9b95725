#include "documents/tab_captions.h"

namespace zentrova {

TabCounts CountTabs(const TDocuments& d) {
  auto size = [](const auto& list) { return static_cast<int32_t>(list.size()); };
  return {d.Sign != nullptr, size(d.CTLList), size(d.CertList),   size(d.CRLList),
          size(d.CSRList),   size(d.PKList),  size(d.PubKeyList), d.Structure ? 1 : 0};
}

std::wstring DocumentTabCaption(const TDocuments& d, int32_t TabIndex) {
  const TabCounts counts = CountTabs(d);
  const TDocType type = GetDocTypeByTab(counts, TabIndex);
  if (type == dtCert) {
    const TCert& cert = *d.CertList.at(static_cast<size_t>(GetCertIdxByTab(counts, TabIndex)));
    return certTabCaption(cert.IssuerShort, cert.SubjectShort, cert.SerialNumber, cert.SelfSigned);
  }
  if (type == dtCSR) return d.CSRList.at(static_cast<size_t>(GetCSRIdxByTab(counts, TabIndex)))->SubjectShort;
  if (type == dtCRL) {
    const TCRL& crl = *d.CRLList.at(static_cast<size_t>(GetCRLIdxByTab(counts, TabIndex)));
    return crlTabCaption(crl.IssuerShort, crl.ThisUpdate);
  }
  return captionForKind(type);
}

TColor DocumentTabColor(const TDocuments& d, int32_t TabIndex) {
  const TabCounts counts = CountTabs(d);
  const TDocType type = GetDocTypeByTab(counts, TabIndex);
  if (type == dtCert) {
    const TCert& cert = *d.CertList.at(static_cast<size_t>(GetCertIdxByTab(counts, TabIndex)));
    return tabFontColor(type, cert.Signing, cert.SelfSigned);
  }
  return tabFontColor(type, false, false);
}

}  // namespace zentrova
