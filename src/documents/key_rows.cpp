/*
 * Fills a RowList with the field rows of a certificate request, a private key or a public key. It
 * reuses the certificate row helpers for name and public key rows, along with the shared row
 * colours. Each builder adds its rows in display order, all at top level. The one exception is the
 * request's subject name parts, which hang under an expanded Subject row.
 */
#include "documents/key_rows.h"

#include "documents/cert_rows.h"

namespace zentrova {

namespace {

using namespace row_color;
// Attributes share the cream of the certificate's extensions.
constexpr TColor kAttributes = kExtensions;
// Key bytes take the public key colour, the private key's value included.
constexpr TColor kKeyValue = kPublicKey;

void addAttributeRows(RowList& rows, const std::vector<TAttrs>& attrs) {
  // Each attribute is a plain top-level row, flagged hex when its value was formatted as hex.
  for (const TAttrs& attr : attrs)
    rows.AddNode(attr.AttrStr, attr.AttrVal, L"", ntGeneral, kAttributes, nullptr, attr.IsHEX);
}

}  // namespace

void BuildCSRRows(RowList& rows, const TCSR& csr, const TDocuments& documents) {
  rows.AddNode(L"Format", documents.FormatString(csr.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Version", csr.Version, L"", ntGeneral, kHeader, nullptr, false);
  Row* subject = rows.AddNode(L"Subject", csr.SubjectStr, L"", ntGeneral, kSubject, nullptr, false);
  AddNameRows(rows, csr.Subject, kSubject, subject);
  // The subject group opens expanded, so its name parts show without a click.
  subject->Expanded = true;
  AddPublicKeyRows(rows, csr.PublicKey);
  addAttributeRows(rows, csr.Attrs);
  // The request's key bytes come last, after the attributes, as one hex row.
  rows.AddNode(L"Public key", csr.PublicKey.Key, L"", ntHex, kPublicKey, nullptr, false);
}

void BuildPKRows(RowList& rows, const TPK& pk, const TDocuments& documents) {
  rows.AddNode(L"Format", documents.FormatString(pk.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Version", pk.Version, L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Algorithm", pk.AlgStr, L"", ntGeneral, kHeader, nullptr, false);
  // KeyLength is shown as a count of octets.
  rows.AddNode(L"Key data length", std::to_wstring(pk.KeyLength) + L" octets", L"", ntGeneral, kHeader, nullptr,
               false);
  // A parameters row appears only when the algorithm has parameters; the public key builder
  // follows the same rule.
  if (!pk.AlgParam.empty()) rows.AddNode(L"Parameters", pk.AlgParam, L"", ntHex, kHeader, nullptr, false);
  addAttributeRows(rows, pk.Attrs);
  rows.AddNode(L"Private key", pk.Key, L"", ntHex, kKeyValue, nullptr, false);
}

void BuildPubKeyRows(RowList& rows, const TPubKey& pubKey, const TDocuments& documents) {
  const TKey& key = pubKey.PublicKey;
  rows.AddNode(L"Format", documents.FormatString(pubKey.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Algorithm", key.AlgStr, L"", ntGeneral, kHeader, nullptr, false);
  // A header row here, unlike the request's and the certificate's length rows.
  rows.AddNode(L"Public key length", KeyLengthText(key), L"", ntGeneral, kHeader, nullptr, false);
  if (!key.Param.empty()) rows.AddNode(L"Parameters", key.Param, L"", ntHex, kHeader, nullptr, false);
  rows.AddNode(L"Public key", key.Key, L"", ntHex, kKeyValue, nullptr, false);
}

}  // namespace zentrova
