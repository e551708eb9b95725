/*
 * Maps the two enums to their enumerator names as text, for dumps and diagnostics. A value outside
 * an enum gets a fallback name instead of reading past its table.
 */
#include "documents/document_records.h"

#include <iterator>

namespace zentrova {

const char* docTypeName(TDocType type) {
  static const char* const names[] = {"dtSign", "dtCert", "dtCRL",    "dtCTL",      "dtCSR",
                                      "dtPK",   "dtRPK",  "dtPubKey", "dtStructure"};
  // The table follows the enum's order, so the value indexes it directly. dtRPK keeps its slot
  // even though no tab has that kind.
  return type <= dtStructure ? names[type] : "dtUnknown";
}

const char* nodeTypeName(TNodeType type) {
  static const char* const names[] = {"ntGeneral",     "ntSigner",       "ntHex",          "ntCollapsedExt",
                                      "ntCriticalExt", "ntSingleLine",   "ntDateOut",      "ntTrusted",
                                      "ntWinTrustStatus", "ntNotVerified", "ntVerified",   "ntDetached",
                                      "ntTimeStamp",   "ntNull",         "ntVerifying",    "ntNotChecked",
                                      "ntParseError"};
  // Stops the build if a node kind is added without a matching name.
  static_assert(std::size(names) == kNodeTypeCount);
  return type < kNodeTypeCount ? names[type] : "ntNull";
}

}  // namespace zentrova
