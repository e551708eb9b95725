#pragma once
// The shared vocabulary of the viewer: kinds of document and of tree row, the
// record every row carries, and the small records in which documents keep keys,
// attributes and extensions.

#include <cstdint>
#include <string>
#include <vector>

namespace zentrova {

using TColor = int32_t;  // 0x00BBGGRR: red in the low byte

enum TDocType : uint8_t {
  dtSign = 0,
  dtCert = 1,
  dtCRL = 2,
  dtCTL = 3,
  dtCSR = 4,
  dtPK = 5,
  dtRPK = 6,  // no tab is of this kind: RSA private keys are dtPK documents
  dtPubKey = 7,
  dtStructure = 8,  // the file's elements as read leniently, after every other tab
};

enum TNodeType : uint8_t {
  ntGeneral = 0,
  ntSigner = 1,
  ntHex = 2,
  ntCollapsedExt = 3,
  ntCriticalExt = 4,
  ntSingleLine = 5,
  ntDateOut = 6,
  ntTrusted = 7,
  ntWinTrustStatus = 8,
  ntNotVerified = 9,
  ntVerified = 10,
  ntDetached = 11,
  ntTimeStamp = 12,
  ntNull = 13,  // no row; never stored in one
  // A signer's "Verified" row while a detached signature's data file is being
  // checked, and when it could not be read: not a verdict either way.
  ntVerifying = 14,
  ntNotChecked = 15,
  // The element of a structure at which the file's parser stopped, with its complaint.
  ntParseError = 16,
};
inline constexpr int kNodeTypeCount = 17;

const char* docTypeName(TDocType type);
const char* nodeTypeName(TNodeType type);

// Rows of these kinds never wrap.
constexpr bool isSingleLineKind(TNodeType type) {
  return type == ntCollapsedExt || type == ntSingleLine || type == ntNotVerified || type == ntVerified ||
         type == ntTimeStamp || type == ntVerifying || type == ntNotChecked;
}

// For these kinds Descr is shown in the Value column after the value; for all
// others in the Field column after the field name.
constexpr bool hasValueSideDescription(TNodeType type) {
  return type == ntNotVerified || type == ntVerified || type == ntTimeStamp || type == ntVerifying ||
         type == ntNotChecked;
}

struct TNodeRec {
  std::wstring Param;
  std::wstring Val;
  std::wstring Descr;
  TNodeType NodeType = ntGeneral;
  TColor Color = 0;
  bool IsHEX = false;
};

// A row is hexadecimal when flagged so or when its kind is ntHex.
constexpr bool isHexRow(const TNodeRec& rec) { return rec.IsHEX || rec.NodeType == ntHex; }

struct TKey {
  std::wstring AlgOID;
  std::wstring AlgStr;
  std::wstring Key;
  std::wstring Param;
  uint32_t Len = 0;   // bit string length: bytes * 8 - unused bits
  uint32_t Len0 = 0;  // the key size the platform reports; 0 when it cannot tell
};

struct TAttrs {
  std::wstring AttrOID;
  std::wstring AttrStr;
  std::wstring AttrVal;
  std::wstring AttrDescr;
  bool IsHEX = false;
};

struct TExtProp {
  std::wstring PropOID;
  std::wstring PropStr;
  std::wstring PropVal;
  bool Critical = false;
  bool IsHEX = false;
};

}  // namespace zentrova
