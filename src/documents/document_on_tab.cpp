#include "documents/document_on_tab.h"

#include "documents/documents.h"

namespace zentrova {

TabCounts CountTabs(const TDocuments& d) {
  auto size = [](const auto& list) { return static_cast<int32_t>(list.size()); };
  return {d.Sign != nullptr, size(d.CTLList), size(d.CertList),   size(d.CRLList),
          size(d.CSRList),   size(d.PKList),  size(d.PubKeyList), d.Structure ? 1 : 0};
}

namespace {

template <typename Documents>
std::optional<BasicTabDocument<Documents>> documentOnTab(Documents& d, int32_t tab) {
  const TabCounts counts = CountTabs(d);
  if (tab < 0 || tab >= tabCount(counts)) return std::nullopt;
  BasicTabDocument<Documents> shown;
  shown.Type = GetDocTypeByTab(counts, tab);
  // The tab arithmetic keeps every index inside its list; at() still guards it.
  const auto at = [](auto& list, int32_t index) { return list.at(static_cast<size_t>(index)).get(); };
  switch (shown.Type) {
    case dtSign:
      shown.Sign = d.Sign.get();
      break;
    case dtCTL:
      shown.CTL = at(d.CTLList, GetCTLIdxByTab(counts, tab));
      break;
    case dtCert:
      shown.Cert = at(d.CertList, GetCertIdxByTab(counts, tab));
      break;
    case dtCRL:
      shown.CRL = at(d.CRLList, GetCRLIdxByTab(counts, tab));
      break;
    case dtCSR:
      shown.CSR = at(d.CSRList, GetCSRIdxByTab(counts, tab));
      break;
    case dtPK:
      shown.PK = at(d.PKList, GetPKIdxByTab(counts, tab));
      break;
    case dtPubKey:
      shown.PubKey = at(d.PubKeyList, GetPubKeyIdxByTab(counts, tab));
      break;
    case dtStructure:
      shown.Structure = d.Structure.get();
      break;
    default:
      return std::nullopt;
  }
  return shown;
}

}  // namespace

std::optional<TabDocument> DocumentOnTab(TDocuments& documents, int32_t TabIndex) {
  return documentOnTab(documents, TabIndex);
}

std::optional<ConstTabDocument> DocumentOnTab(const TDocuments& documents, int32_t TabIndex) {
  return documentOnTab(documents, TabIndex);
}

}  // namespace zentrova
