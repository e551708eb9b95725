#include "documents/document_records.h"

namespace zentrova {

const char* docTypeName(TDocType type) {
  static const char* const names[] = {"dtSign", "dtCert", "dtCRL", "dtCTL", "dtCSR", "dtPK", "dtRPK", "dtPubKey"};
  return type <= dtPubKey ? names[type] : "dtUnknown";
}

const char* nodeTypeName(TNodeType type) {
  static const char* const names[] = {"ntGeneral",     "ntSigner",       "ntHex",          "ntCollapsedExt",
                                      "ntCriticalExt", "ntSingleLine",   "ntDateOut",      "ntTrusted",
                                      "ntWinTrustStatus", "ntNotVerified", "ntVerified",   "ntDetached",
                                      "ntTimeStamp",   "ntNull"};
  return type <= ntNull ? names[type] : "ntNull";
}

}  // namespace zentrova
