/*
 * Fills a RowList with a certificate's field tree in a fixed order: header rows, issuer and
 * subject each as a parent with one child per name line, public key, extensions, thumbprints. Each
 * group gets its row_color background, and the node type picks hex, date-out, trusted or critical
 * display. Reading Date1, PublicKey or Exts formats the certificate's lazy details on first use.
 */
#include "documents/cert_rows.h"

#include "decoding/names.h"
#include "documents/text.h"

namespace zentrova {

std::wstring DateText(asn::DateTime value) { return toWide(asn::FormatDateTime(asn::FromDateTime(value))); }

std::wstring KeyLengthText(const TKey& key) {
  // A zero Len0 counts as unknown: Len0 0 and Len 2160 give "not available (2160) bits".
  const std::wstring size = key.Len0 ? std::to_wstring(key.Len0) : std::wstring(L"not available");
  return size + L" (" + std::to_wstring(key.Len) + L") bits";
}

void AddPublicKeyRows(RowList& rows, const TKey& key) {
  rows.AddNode(L"Public key algorithm", key.AlgStr, L"", ntGeneral, row_color::kPublicKey, nullptr, false);
  rows.AddNode(L"Public key length", KeyLengthText(key), L"", ntGeneral, row_color::kPublicKey, nullptr, false);
  if (!key.Param.empty())
    rows.AddNode(L"Public key parameters", key.Param, L"", ntHex, row_color::kPublicKey, nullptr, false);
}

void AddNameRows(RowList& rows, const std::vector<std::wstring>& names, TColor color, Row* parent) {
  for (const std::wstring& line : names) {
    // A line such as "CN=Example" gives key "CN" and value "Example".
    const asn::RdnParts parts = asn::SplitRDN(toText(line));
    rows.AddNode(toWide(parts.key), toWide(parts.value), toWide(parts.longName), ntSingleLine, color, parent, false);
  }
}

void BuildCertRows(RowList& rows, const TCert& cert, const TDocuments& documents, asn::DateTime now) {
  using namespace row_color;
  // The prefix comes from the file's FormatType, so every certificate shows the file's encoding.
  rows.AddNode(L"Format", documents.FormatString(cert.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Version", cert.Version, L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Serial number", cert.SerialNumber, L"", ntHex, kHeader, nullptr, false);
  rows.AddNode(L"Signature algorithm", cert.SignAlgStr, L"", ntGeneral, kHeader, nullptr, false);
  if (!cert.SignAlgParam.empty())
    rows.AddNode(L"Signature parameters", cert.SignAlgParam, L"", ntHex, kHeader, nullptr, false);
  // Flagged only when now falls strictly before the start; a date equal to now shows as normal, as
  // with the end date below.
  rows.AddNode(L"Valid from", DateText(cert.Date1()), L"", now < cert.Date1() ? ntDateOut : ntGeneral, kHeader, nullptr,
               false);
  rows.AddNode(L"Valid to", DateText(cert.Date2()), L"", now > cert.Date2() ? ntDateOut : ntGeneral, kHeader, nullptr,
               false);
  rows.AddNode(L"Status", cert.TrustStatus, L"", ntTrusted, kHeader, nullptr, false);

  if (!cert.IssuerID.empty()) rows.AddNode(L"Issuer unique ID", cert.IssuerID, L"", ntHex, kIssuer, nullptr, false);
  Row* issuer = rows.AddNode(L"Issuer", cert.IssuerStr, L"", ntGeneral, kIssuer, nullptr, false);
  AddNameRows(rows, cert.Issuer, kIssuer, issuer);
  // Set after the children are added, so the group opens expanded.
  issuer->Expanded = true;

  if (!cert.SubjectID.empty())
    rows.AddNode(L"Subject unique ID", cert.SubjectID, L"", ntHex, kSubject, nullptr, false);
  Row* subject = rows.AddNode(L"Subject", cert.SubjectStr, L"", ntGeneral, kSubject, nullptr, false);
  AddNameRows(rows, cert.Subject, kSubject, subject);
  subject->Expanded = true;

  AddPublicKeyRows(rows, cert.PublicKey());

  // An empty extension list gets no Extensions parent row at all.
  if (!cert.Exts().empty()) {
    Row* extensions = rows.AddNode(L"Extensions", L"", L"", ntGeneral, kExtensions, nullptr, false);
    for (const TExtProp& ext : cert.Exts())
      rows.AddNode(ext.PropStr, ext.PropVal, L"", ext.Critical ? ntCriticalExt : ntGeneral, kExtensions, extensions,
                   ext.IsHEX);
    extensions->Expanded = true;
  }

  if (!cert.DisplayName.empty())
    rows.AddNode(L"Display name", cert.DisplayName, L"", ntGeneral, kThumbprints, nullptr, false);
  rows.AddNode(L"SHA1 Thumbprint", cert.SHA1HASH, L"", ntHex, kThumbprints, nullptr, false);
  rows.AddNode(L"MD5 Thumbprint", cert.MD5HASH, L"", ntHex, kThumbprints, nullptr, false);
  // The key bits come last, below the thumbprints, though coloured with the public key group.
  rows.AddNode(L"Public key", cert.PublicKey().Key, L"", ntHex, kPublicKey, nullptr, false);
}

}  // namespace zentrova
