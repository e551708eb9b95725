#pragma once
// The rows of a certificate's field tree.

#include "documents/cert.h"
#include "documents/document_lists.h"
#include "documents/row_model.h"

namespace zentrova {

// Background colours of the row groups.
namespace row_color {
inline constexpr TColor kHeader = 0xD0FFFF;
inline constexpr TColor kIssuer = 0xFFFFF4;
inline constexpr TColor kSubject = 0xE0FFE9;
inline constexpr TColor kPublicKey = 0xE9E9E9;
inline constexpr TColor kExtensions = 0xF0FBFF;
inline constexpr TColor kThumbprints = 0xE9FFFF;
inline constexpr TColor kSigner = 0xF0FFF3;
inline constexpr TColor kSignerVerification = 0xFFF8FF;
}  // namespace row_color

// The date-time text of the trees' validity and update rows.
std::wstring DateText(asn::DateTime value);

// "2048 (2160) bits", or "not available (2160) bits" when the size is unknown.
std::wstring KeyLengthText(const TKey& key);

// The subject public key's algorithm, length and (when present) parameter
// rows of certificates and requests.
void AddPublicKeyRows(RowList& rows, const TKey& key);

// Appends one row per line of a name list under parent, split at the first "=".
void AddNameRows(RowList& rows, const std::vector<std::wstring>& names, TColor color, Row* parent);

// The certificate's rows; "now" decides which validity dates are flagged.
void BuildCertRows(RowList& rows, const TCert& cert, const TDocuments& documents, asn::DateTime now);

}  // namespace zentrova
