/*
 * Builds the field rows of revocation lists and trust lists: header rows for format, version,
 * algorithms and dates, issuer or extension groups, and two thumbprint rows. A trust list with
 * more than kMaxListedCTLExtensions extensions gets a single collapsed row instead.
 * ExpandCollapsedExtensions later turns that row into the full group in place. A trust list
 * carried in a signed message also gets the signer rows after everything else.
 */
#include "documents/list_rows.h"

#include "documents/sign_rows.h"

namespace zentrova {

namespace {

// "Next update" and a trust list's dates are empty when there is none.
std::wstring OptionalDateText(asn::DateTime value) { return value == 0 ? std::wstring() : DateText(value); }

// Critical extensions take their own row kind. The hex flag comes from how the extension's value
// was formatted.
void AddExtensionRow(RowList& rows, const TExtProp& ext, Row* parent) {
  rows.AddNode(ext.PropStr, ext.PropVal, L"", ext.Critical ? ntCriticalExt : ntGeneral, row_color::kExtensions,
               parent, ext.IsHEX);
}

void AddThumbprintRows(RowList& rows, const ListThumbprints& thumbprints, PendingThumbprints pending) {
  // With ShowComputing the rows take thumbprints.Shown(), otherwise Texts(). Both the SHA-1 and
  // the MD5 row are added either way.
  const ThumbprintTexts texts =
      pending == PendingThumbprints::ShowComputing ? thumbprints.Shown() : thumbprints.Texts();
  rows.AddNode(kSHA1ThumbprintCaption, texts.SHA1HASH, L"", ntHex, row_color::kThumbprints, nullptr, false);
  rows.AddNode(kMD5ThumbprintCaption, texts.MD5HASH, L"", ntHex, row_color::kThumbprints, nullptr, false);
}

}  // namespace

void BuildCRLRows(RowList& rows, const TCRL& crl, const TDocuments& documents, PendingThumbprints pending) {
  using namespace row_color;
  rows.AddNode(L"Format", documents.FormatString(crl.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Version", crl.Version, L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Signature algorithm", crl.SignAlgStr, L"", ntGeneral, kHeader, nullptr, false);
  if (!crl.SignAlgParam.empty())
    rows.AddNode(L"Signature parameters", crl.SignAlgParam, L"", ntHex, kHeader, nullptr, false);
  rows.AddNode(L"This update", DateText(crl.ThisUpdate), L"", ntGeneral, kHeader, nullptr, false);
  // A list without a next update shows an empty value, while This update always goes through
  // DateText.
  rows.AddNode(L"Next update", OptionalDateText(crl.NextUpdate), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Number of entries", std::to_wstring(crl.Entries.size()), L"", ntGeneral, kHeader, nullptr, false);
  Row* issuer = rows.AddNode(L"Issuer", crl.IssuerStr, L"", ntGeneral, kIssuer, nullptr, false);
  AddNameRows(rows, crl.Issuer, kIssuer, issuer);
  issuer->Expanded = true;
  // The Extensions group is added only when there are extensions, and it opens expanded like the
  // issuer group.
  if (!crl.Exts.empty()) {
    Row* extensions = rows.AddNode(L"Extensions", L"", L"", ntGeneral, kExtensions, nullptr, false);
    for (const TExtProp& ext : crl.Exts) AddExtensionRow(rows, ext, extensions);
    extensions->Expanded = true;
  }
  AddThumbprintRows(rows, crl.Thumbprints, pending);
}

void AddCTLExtensionRows(RowList& rows, const TCTL& ctl, Row* parent) {
  for (const TExtProp& ext : ctl.Exts) AddExtensionRow(rows, ext, parent);
}

void ExpandCollapsedExtensions(Row& row, const TCTL& ctl) {
  RowList added;
  // The rows are built detached in a scratch list and then moved under the collapsed row, so no
  // other row of the tree changes.
  AddCTLExtensionRows(added, ctl, nullptr);
  for (auto& child : added.rows()) row.Children.push_back(std::move(child));
  row.Expanded = true;
  // The collapsed row becomes an ordinary expanded Extensions group. The count and arrow in its
  // Descr are cleared, and its wrap flag is recomputed, since ntCollapsedExt rows never wrap.
  row.Rec.NodeType = ntGeneral;
  row.Rec.Param = L"Extensions";
  row.Rec.Descr.clear();
  row.MultiLine = isMultiLineRow(ntGeneral);
}

void BuildCTLRows(RowList& rows, const TCTL& ctl, const TDocuments& documents, bool ShowSignValue,
                  PendingThumbprints pending) {
  using namespace row_color;
  rows.AddNode(L"Format", documents.FormatString(ctl.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Version", ctl.Version, L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Subject usage", ctl.SubjectUsage, L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"List identifier", ctl.ListIdentifier, L"", ntHex, kHeader, nullptr, false);
  rows.AddNode(L"Sequence number", ctl.SequenceNumber, L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Subject algorithm", ctl.SubjAlgStr, L"", ntGeneral, kHeader, nullptr, false);
  if (!ctl.SubjAlgParam.empty())
    rows.AddNode(L"Subject algorithm parameters", ctl.SubjAlgParam, L"", ntHex, kHeader, nullptr, false);
  rows.AddNode(L"This update", OptionalDateText(ctl.ThisUpdate), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Next update", OptionalDateText(ctl.NextUpdate), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Number of entries", std::to_wstring(ctl.Entries.size()), L"", ntGeneral, kHeader, nullptr, false);

  // Past the limit only one collapsed row is added, with the count and a down arrow as its Descr,
  // for example "300 ▼". A long extension list then costs one row until it is opened.
  if (ctl.Exts.size() > kMaxListedCTLExtensions) {
    rows.AddNode(L"Extensions", L"", std::to_wstring(ctl.Exts.size()) + L" \u25BC", ntCollapsedExt, kExtensions,
                 nullptr, false);
  } else if (!ctl.Exts.empty()) {
    Row* extensions = rows.AddNode(L"Extensions", L"", L"", ntGeneral, kExtensions, nullptr, false);
    AddCTLExtensionRows(rows, ctl, extensions);
    extensions->Expanded = true;
  }
  // Thumbprints come after the extensions and before any signer groups.
  AddThumbprintRows(rows, ctl.Thumbprints, pending);

  // The signer groups of the carrying message, as the signature tab shows them.
  if (ctl.Sign) AddSignerRows(rows, *ctl.Sign, ShowSignValue, false);
}

}  // namespace zentrova
