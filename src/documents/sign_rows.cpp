/*
 * Turns a TSign into rows: header rows, then one expanded group per signer with its certificate
 * reference, algorithms, time stamp, signature, signed attributes and verdict. SignRowPieces hands
 * these out in pieces: the header and the first 100 signers, then 1000 signers per call.
 * BuildSignRows runs those pieces to the end. AddSignerRows adds every signer group at once,
 * without a header. VerifiedCell derives the verdict cell from the document's content and
 * detached-check state.
 */
#include "documents/sign_rows.h"

#include <algorithm>
#include <utility>

#include "decoding/oid_format.h"
#include "documents/cert_rows.h"
#include "documents/text.h"

namespace zentrova {

namespace {

// Compared with each attribute's AttrOID to give a content time stamp its time-stamp row kind.
constexpr wchar_t kContentTimeStamp[] = L"1.2.840.113549.1.9.16.2.20";

// TimeStampOID was widened character by character from the OID string, so narrowing it the same
// way restores it.
std::string narrow(const std::wstring& oid) { return std::string(oid.begin(), oid.end()); }

// A message of tens of thousands of signers has hundreds of thousands of rows:
// the first piece fills a window, each later one stays well below a frame.
constexpr size_t kSignersInFirstPiece = 100;
// With 25,000 signers that is 100, then 24 pieces of 1000 and one of 900: 26 calls in all.
constexpr size_t kSignersPerPiece = 1000;

void addHeaderRows(RowList& rows, const TSign& sign, const TDocuments& documents) {
  using namespace row_color;
  rows.AddNode(L"Format", documents.FormatString(sign.ContentType), L"", ntGeneral, kHeader, nullptr, false);
  rows.AddNode(L"Version", sign.Version, L"", ntGeneral, kHeader, nullptr, false);
  // Shown only once StartFileHashCheck has set a status.
  if (!sign.WinTrustStatus.empty())
    rows.AddNode(L"File hash check", sign.WinTrustStatus, L"", ntWinTrustStatus, kHeader, nullptr, false);
  if (sign.NestingCut) rows.AddNode(L"Note", NestingNote(sign), L"", ntGeneral, kHeader, nullptr, false);
}

// The groups of Signers[first, last).
void addSignerGroups(RowList& rows, const TSign& sign, bool ShowSignValue, bool TimeStampKindInCaption, size_t first,
                     size_t last) {
  using namespace row_color;
  const size_t count = sign.Signers.size();
  for (size_t i = first; i < last && i < count; ++i) {
    const TSign::TSigner& signer = sign.Signers[i];
    // count is the whole list, not the piece, so numbering runs on across pieces: the third signer
    // reads "Signature 3", and a lone signer reads just "Signature".
    const std::wstring caption = count == 1 ? L"Signature" : L"Signature " + std::to_wstring(i + 1);
    Row* s = rows.AddNode(caption, signer.Signer, L"", ntSigner, kSigner, nullptr, false);
    rows.AddNode(L"Certificate issuer", signer.Issuer, L"", ntGeneral, kSigner, s, false);
    rows.AddNode(L"Certificate serial number", signer.SerialNumber, L"", ntHex, kSigner, s, false);
    rows.AddNode(L"Hash algorithm", signer.HashAlgStr, L"", ntGeneral, kSigner, s, false);
    rows.AddNode(L"Hash encription algorithm", signer.HashEncAlgStr, L"", ntGeneral, kSigner, s, false);
    // Only when a time was read; the authority goes in the description, and the caption may name
    // the stamp's kind by its formatted OID.
    if (!signer.TimeStampTime.empty())
      rows.AddNode(TimeStampKindInCaption ? L"Timestamp " + toWide(asn::FormatOID(narrow(signer.TimeStampOID)))
                                          : std::wstring(L"Timestamp"),
                   signer.TimeStampTime, signer.TimeStampSigner, ntTimeStamp, kSigner, s, false);
    // The hex text is made here only, for the rows that show it.
    if (ShowSignValue) rows.AddNode(L"Signature", signer.SignatureText(), L"", ntHex, kSigner, s, false);
    for (const TAttrs& attr : signer.Attrs) {
      // A content time stamp keeps its authority in AttrDescr; other attributes pass IsHEX on for
      // hex display.
      if (attr.AttrOID == kContentTimeStamp)
        rows.AddNode(attr.AttrStr, attr.AttrVal, attr.AttrDescr, ntTimeStamp, kExtensions, s, false);
      else
        rows.AddNode(attr.AttrStr, attr.AttrVal, L"", ntGeneral, kExtensions, s, attr.IsHEX);
    }
    // Computed from the document's current state, so a fill after a detached check shows its
    // result.
    const TNodeRec verified = VerifiedCell(sign, signer);
    rows.AddNode(kVerifiedCaption, verified.Val, verified.Descr, verified.NodeType, kSignerVerification, s, false);
    s->Expanded = true;
  }
}

}  // namespace

std::wstring NestingNote(const TSign& sign) {
  if (!sign.NestingCut) return {};
  return L"Signatures nested deeper than " + std::to_wstring(kMaxNestingDepth) + L" levels are not shown";
}

void BuildSignRows(RowList& rows, const TSign& sign, const TDocuments& documents, bool ShowSignValue) {
  const RowPieces pieces = SignRowPieces(sign, documents, ShowSignValue);
  // Each call appends the next piece, and the loop stops once no signers remain.
  while (pieces(rows)) {
  }
}

RowPieces SignRowPieces(const TSign& sign, const TDocuments& documents, bool ShowSignValue) {
  // sign and documents are held by reference and must outlive the pieces; next and first carry the
  // position from call to call.
  return [&sign, &documents, ShowSignValue, next = size_t{0}, first = true](RowList& rows) mutable {
    size_t groups = kSignersPerPiece;
    // std::exchange brings the header with the first call only.
    if (std::exchange(first, false)) {
      addHeaderRows(rows, sign, documents);
      groups = kSignersInFirstPiece;
    }
    // With 150 signers, the first call adds the header and signers 0 to 99 and returns true, and
    // the second adds 100 to 149 and returns false. With none, the header alone comes, and the
    // result is false.
    const size_t last = std::min(sign.Signers.size(), next + groups);
    addSignerGroups(rows, sign, ShowSignValue, true, next, last);
    next = last;
    return next < sign.Signers.size();
  };
}

TNodeRec VerifiedCell(const TSign& sign, const TSign::TSigner& signer) {
  TNodeRec cell;
  cell.Param = kVerifiedCaption;
  // Neither embedded content nor a chosen file: there is nothing to verify against.
  if (!sign.IsContent && sign.SignedFile.empty()) {
    cell.Val = L"detached";
    cell.NodeType = ntDetached;
    return cell;
  }
  // The chosen file, empty for embedded content, becomes the description.
  cell.Descr = sign.SignedFile;
  // Running and NotChecked apply only to a message without its content; a message carrying it
  // always shows its own Status.
  if (!sign.IsContent && sign.DetachedCheck == TSign::TDetachedCheck::Running) {
    cell.Val = kChecking;
    cell.NodeType = ntVerifying;
  } else if (!sign.IsContent && sign.DetachedCheck == TSign::TDetachedCheck::NotChecked) {
    cell.Val = kNotCheckedUnreadable;
    cell.NodeType = ntNotChecked;
  } else {
    // Otherwise Status is the verdict; SetDetachedVerdicts leaves it false for nested signers.
    cell.Val = signer.Status ? L"Yes" : L"No";
    cell.NodeType = signer.Status ? ntVerified : ntNotVerified;
  }
  return cell;
}

void AddSignerRows(RowList& rows, const TSign& sign, bool ShowSignValue, bool TimeStampKindInCaption) {
  // No header rows here, and the caller chooses whether the timestamp caption names its kind.
  addSignerGroups(rows, sign, ShowSignValue, TimeStampKindInCaption, 0, sign.Signers.size());
}

}  // namespace zentrova
