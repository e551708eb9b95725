#pragma once
// The document tabs: their fixed order, the arithmetic between a tab's index
// and a document's position in its list, the captions and their colours.
// Drawing them is the viewer's (viewer/tab_drawing.h).
//
// Order: the signed message's "Signatures" tab, then every CTL, certificate,
// CRL, request, private key and public key, each in list order, then the
// file's structure.

#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_records.h"

namespace zentrova {

struct TabCounts {
  bool HasSign = false;
  int32_t CTL = 0;
  int32_t Cert = 0;
  int32_t CRL = 0;
  int32_t CSR = 0;
  int32_t PK = 0;
  int32_t PubKey = 0;
  int32_t Structure = 0;  // 0 or 1
};

int32_t tabCount(const TabCounts& counts);

// The kind of the tab; an index past the private keys counts as a public key,
// or as the structure when there is one.
TDocType GetDocTypeByTab(const TabCounts& counts, int32_t ATabIndex);
// Positions in the document lists. No range check: callers ask only for a tab
// of the matching kind.
int32_t GetCTLIdxByTab(const TabCounts& counts, int32_t ATabIndex);
int32_t GetCertIdxByTab(const TabCounts& counts, int32_t ATabIndex);
int32_t GetCRLIdxByTab(const TabCounts& counts, int32_t ATabIndex);
int32_t GetCSRIdxByTab(const TabCounts& counts, int32_t ATabIndex);
int32_t GetPKIdxByTab(const TabCounts& counts, int32_t ATabIndex);
int32_t GetPubKeyIdxByTab(const TabCounts& counts, int32_t ATabIndex);
// The tab of the certificate at position Idx of the certificate list.
int32_t GetTabByCertIdx(const TabCounts& counts, int32_t Idx);

// Captions.
std::wstring certTabCaption(const std::wstring& IssuerShort, const std::wstring& SubjectShort,
                            const std::wstring& SerialNumber, bool SelfSigned);
std::wstring crlTabCaption(const std::wstring& IssuerShort, double ThisUpdate);
std::wstring captionForKind(TDocType type);  // the fixed captions of the other kinds
// "dd.mm.yyyy" of a date-time (days since 30 December 1899).
std::wstring formatDayMonthYear(double dateTime);

// Font colour of a coloured tab.
TColor tabFontColor(TDocType type, bool Signing, bool SelfSigned);
// A caption cut at every "->", empty pieces kept.
std::vector<std::wstring> splitAtArrows(const std::wstring& caption);

}  // namespace zentrova
