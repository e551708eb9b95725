/*
 * Maps tab indices to document kinds and to indices within each kind, and supplies tab captions
 * and colours. Tabs come in a fixed order: signature, trust lists, certificates, CRLs, requests,
 * private keys, public keys, then structure. Each Get…IdxByTab function subtracts the counts of
 * the kinds before its own, so it expects a tab of that kind.
 */
#include "documents/tabs.h"

#include <cmath>

#include "decoding/time_format.h"
#include "documents/text.h"

namespace zentrova {

int32_t tabCount(const TabCounts& c) {
  return (c.HasSign ? 1 : 0) + c.CTL + c.Cert + c.CRL + c.CSR + c.PK + c.PubKey + c.Structure;
}

namespace {

int32_t signTabs(const TabCounts& c) { return c.HasSign ? 1 : 0; }

}  // namespace

// With a signature, 1 trust list and 2 certificates, tab 0 is the signature, tab 1 the trust list,
// and tabs 2 and 3 certificates.
TDocType GetDocTypeByTab(const TabCounts& c, int32_t ATabIndex) {
  int32_t end = signTabs(c);
  if (ATabIndex < end) return dtSign;
  if (ATabIndex < (end += c.CTL)) return dtCTL;
  if (ATabIndex < (end += c.Cert)) return dtCert;
  if (ATabIndex < (end += c.CRL)) return dtCRL;
  if (ATabIndex < (end += c.CSR)) return dtCSR;
  if (ATabIndex < (end += c.PK)) return dtPK;
  // Structure tabs follow the public keys. With no structure tab, any index past the private keys
  // reads as a public key, even one beyond tabCount.
  if (c.Structure > 0 && ATabIndex >= end + c.PubKey) return dtStructure;
  return dtPubKey;
}

int32_t GetCTLIdxByTab(const TabCounts& c, int32_t i) { return i - signTabs(c); }
int32_t GetCertIdxByTab(const TabCounts& c, int32_t i) { return GetCTLIdxByTab(c, i) - c.CTL; }
int32_t GetCRLIdxByTab(const TabCounts& c, int32_t i) { return GetCertIdxByTab(c, i) - c.Cert; }
int32_t GetCSRIdxByTab(const TabCounts& c, int32_t i) { return GetCRLIdxByTab(c, i) - c.CRL; }
int32_t GetPKIdxByTab(const TabCounts& c, int32_t i) { return GetCSRIdxByTab(c, i) - c.CSR; }
int32_t GetPubKeyIdxByTab(const TabCounts& c, int32_t i) { return GetPKIdxByTab(c, i) - c.PK; }
// The inverse of GetCertIdxByTab.
int32_t GetTabByCertIdx(const TabCounts& c, int32_t Idx) { return Idx + signTabs(c) + c.CTL; }

std::wstring certTabCaption(const std::wstring& IssuerShort, const std::wstring& SubjectShort,
                            const std::wstring& SerialNumber, bool SelfSigned) {
  // Without either name the caption is the serial number. A self-signed certificate shows only its
  // issuer. Otherwise the caption reads "issuer -> subject", or whichever of the two names exists.
  if (IssuerShort.empty() && SubjectShort.empty()) return SerialNumber;
  if (SelfSigned) return IssuerShort;
  if (IssuerShort.empty()) return SubjectShort;
  if (SubjectShort.empty()) return IssuerShort;
  return IssuerShort + L" -> " + SubjectShort;
}

std::wstring formatDayMonthYear(double dateTime) {
  // The day is the integer part (towards zero, as the date-time type counts).
  return toWide(asn::FormatDate(asn::FromDateTime(std::trunc(dateTime))));
}

std::wstring crlTabCaption(const std::wstring& IssuerShort, double ThisUpdate) {
  // An empty issuer would leave a leading space; the loop below strips leading spaces and control
  // characters.
  std::wstring caption = IssuerShort + L" " + formatDayMonthYear(ThisUpdate);
  size_t start = 0;
  while (start < caption.size() && caption[start] <= L' ') ++start;
  return caption.substr(start);
}

std::wstring captionForKind(TDocType type) {
  switch (type) {
    case dtSign:
      return L"Signatures";
    case dtCTL:
      return L"CTL";
    case dtPK:
    case dtRPK:
      return L"Private Key";
    case dtPubKey:
      return L"Public Key";
    case dtStructure:
      return L"ASN.1 structure";
    default:
      return {};
  }
}

// dtRPK shares the private key's colour; any kind not listed gets 0.
TColor tabFontColor(TDocType type, bool Signing, bool SelfSigned) {
  switch (type) {
    case dtSign:
      return 0xFF0000;
    case dtCert:
      return Signing ? 0xFF0000 : SelfSigned ? 0x000080 : 0x008000;
    case dtCRL:
      return 0x9932CC;
    case dtCTL:
      return 0x46285A;
    case dtCSR:
      return 0xFF0080;
    case dtPK:
    case dtRPK:
      return 0x808000;
    case dtPubKey:
      return 0x008080;
    case dtStructure:
      return 0x505050;
  }
  return 0;
}

// "A -> B" splits into "A " and " B", with the spaces kept. A caption without an arrow, even an
// empty one, gives one piece.
std::vector<std::wstring> splitAtArrows(const std::wstring& caption) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  while (true) {
    const size_t arrow = caption.find(L"->", start);
    if (arrow == std::wstring::npos) {
      pieces.push_back(caption.substr(start));
      return pieces;
    }
    pieces.push_back(caption.substr(start, arrow - start));
    start = arrow + 2;
  }
}

}  // namespace zentrova
