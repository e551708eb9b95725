/*
 * Maps a tab index to the document it shows: countTabs tallies each kind, and the shared template
 * asks GetDocTypeByTab and the per-list index helpers such as GetCertIdxByTab which kind and which
 * list position a tab holds. The const and non-const documentOnTab overloads both instantiate that
 * template.
 */
#include "documents/document_on_tab.h"

#include "documents/documents.h"

namespace zentrova {

TabCounts countTabs(const TDocuments& d) {
  auto size = [](const auto& list) { return static_cast<int32_t>(list.size()); };
  // Sign and Structure count as one tab or none; each list counts one tab per element.
  return {d.Sign != nullptr, size(d.CTLList), size(d.CertList),   size(d.CRLList),
          size(d.CSRList),   size(d.PKList),  size(d.PubKeyList), d.Structure ? 1 : 0};
}

namespace {

template <typename Documents>
std::optional<BasicTabDocument<Documents>> findDocumentOnTab(Documents& d, int32_t tab) {
  const TabCounts counts = countTabs(d);
  // An index below zero or past the last tab yields nullopt.
  if (tab < 0 || tab >= tabCount(counts)) return std::nullopt;
  BasicTabDocument<Documents> shown;
  shown.type = GetDocTypeByTab(counts, tab);
  // The tab arithmetic keeps every index inside its list; at() still guards it.
  const auto at = [](auto& list, int32_t index) { return list.at(static_cast<size_t>(index)).get(); };
  switch (shown.type) {
    case dtSign:
      shown.sign = d.Sign.get();
      break;
    case dtCTL:
      shown.ctl = at(d.CTLList, GetCTLIdxByTab(counts, tab));
      break;
    case dtCert:
      shown.cert = at(d.CertList, GetCertIdxByTab(counts, tab));
      break;
    case dtCRL:
      shown.crl = at(d.CRLList, GetCRLIdxByTab(counts, tab));
      break;
    case dtCSR:
      shown.csr = at(d.CSRList, GetCSRIdxByTab(counts, tab));
      break;
    case dtPK:
      shown.pk = at(d.PKList, GetPKIdxByTab(counts, tab));
      break;
    case dtPubKey:
      shown.pubKey = at(d.PubKeyList, GetPubKeyIdxByTab(counts, tab));
      break;
    case dtStructure:
      shown.structure = d.Structure.get();
      break;
    // Any other type from GetDocTypeByTab also yields nullopt.
    default:
      return std::nullopt;
  }
  return shown;
}

}  // namespace

std::optional<TabDocument> documentOnTab(TDocuments& documents, int32_t TabIndex) {
  return findDocumentOnTab(documents, TabIndex);
}

std::optional<ConstTabDocument> documentOnTab(const TDocuments& documents, int32_t TabIndex) {
  return findDocumentOnTab(documents, TabIndex);
}

}  // namespace zentrova
