/*
 * Owns the documents of one file: HasDocuments tests the lists, FormatString names a content type,
 * and ClearLists, also run by the destructor, frees everything.
 */
#include "documents/document_lists.h"

namespace zentrova {

TDocuments::~TDocuments() { ClearLists(); }

bool TDocuments::HasDocuments() const {
  return !CertList.empty() || !CRLList.empty() || !CSRList.empty() || !PKList.empty() || !PubKeyList.empty() ||
         !CTLList.empty();
}

std::wstring TDocuments::FormatString(uint32_t ContentType) const {
  const wchar_t* name = L"Unknown";
  switch (ContentType) {
    case 1: name = L"X.509 Certificate"; break;
    case 2: name = L"Certificate Trust List"; break;
    case 3: name = L"Certificate Revocation List"; break;
    case 4: name = L"Serialized Store"; break;
    case 8: name = L"Signed PKCS.7 Message"; break;
    case 9: name = L"Unsigned PKCS.7 Message"; break;
    case 10: name = L"Embedded Signed PKCS.7 Message"; break;
    case 11: name = L"Certificate Signing Request"; break;
    case 12: name = L"PFX"; break;
    case 101: name = L"Private Key"; break;
    case 102: name = L"RSA Private Key"; break;
    case 103: name = L"Public Key"; break;
    default: break;
  }
  // FormatType 2 with ContentType 3 gives "Base64 Certificate Revocation List"; any FormatType
  // other than 1 to 3 gives no prefix, and an unlisted type gives "Unknown".
  const wchar_t* prefix = FormatType == 1 ? L"Binary " : FormatType == 2 ? L"Base64 " : FormatType == 3 ? L"ASCII HEX " : L"";
  return std::wstring(prefix) + name;
}

void TDocuments::ClearLists() {
  // Sign is moved out and destroyed before any document list is touched.
  std::unique_ptr<TSign> former = std::move(Sign);
  former.reset();
  // Elements go in list order, lists in this order.
  auto clear = [](auto& list) {
    for (auto& document : list) document.reset();
    list.clear();
  };
  clear(CRLList);
  clear(CTLList);
  clear(CertList);
  clear(CSRList);
  clear(PKList);
  clear(PubKeyList);
  // Structure and Leftovers go only after every document.
  Structure.reset();
  Leftovers.clear();
}

}  // namespace zentrova
