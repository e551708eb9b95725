#include "documents/pk.h"

#include <algorithm>
#include <limits>

#include "decoding/hex_format.h"
#include "decoding/integer_format.h"
#include "decoding/oid_format.h"
#include "documents/key_fields.h"
#include "documents/text.h"

namespace zentrova {

namespace {

// The version text for a version field of any length. A negative version
// numbers nothing and leaves the text empty.
std::wstring versionText(asn::ByteView integer) {
  if (integer.empty() || (integer[0] & 0x80) != 0) return {};
  const asn::Text digits = asn::FormatInteger(integer);
  return VersionText(std::string(digits.begin(), digits.end()));
}

int32_t octetCount(size_t size) {
  return static_cast<int32_t>(std::min<size_t>(size, std::numeric_limits<int32_t>::max()));
}

}  // namespace

TPK::TPK(const crypto::PrivateKeyInfo& info) {
  ContentType = 101;
  Version = versionText(info.versionBytes);
  KeyLength = octetCount(info.privateKey.size());
  AlgOID = std::wstring(info.algorithm.oid.begin(), info.algorithm.oid.end());
  AlgStr = toWide(asn::FormatOID(info.algorithm.oid));
  AlgParam = toWide(asn::FormatHex(info.algorithm.parameters));
  Attrs = AttributeFields(info.attributes);
  Key = toWide(asn::FormatHex(info.privateKey));
}

TPK::TPK(asn::ByteView rsaKey) {
  ContentType = 102;
  Version = L"V1";
  AlgOID = L"1.2.840.113549.1.1.1";
  // Fixed text: the bare key names its algorithm by its form, not by an OID.
  AlgStr = L"RSA";
  KeyLength = octetCount(rsaKey.size());
  Key = toWide(asn::FormatHex(rsaKey));
}

}  // namespace zentrova
