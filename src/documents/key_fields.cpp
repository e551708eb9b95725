/*
 * Turns decoded keys, attributes and extensions into the display records of document_records.h,
 * formatting OIDs, hex and values as wide text. It also converts UTC times and version fields into
 * the forms the rows show. Each function is a standalone conversion with no shared state.
 */
#include "documents/key_fields.h"

#include "crypto/key_length.h"
#include "decoding/attribute_value.h"
#include "decoding/decimal.h"
#include "decoding/hex_format.h"
#include "decoding/oid_format.h"
#include "documents/text.h"

namespace zentrova {

TKey PublicKeyFields(const crypto::SubjectPublicKeyInfo& key) {
  TKey out;
  out.AlgOID = std::wstring(key.algorithm.oid.begin(), key.algorithm.oid.end());
  out.AlgStr = toWide(asn::FormatOID(key.algorithm.oid));
  out.Param = toWide(asn::FormatHex(key.algorithm.parameters));
  out.Key = toWide(asn::FormatHex(key.key));
  // Len is the key's bit-string length. Len0 is whatever the platform reports, which may be 0.
  out.Len = static_cast<uint32_t>(key.bitLength());
  out.Len0 = crypto::publicKeyLength(key);
  return out;
}

std::vector<TAttrs> AttributeFields(const std::vector<crypto::Attribute>& attributes) {
  std::vector<TAttrs> out;
  out.reserve(attributes.size());
  for (const crypto::Attribute& attribute : attributes) {
    TAttrs attr;
    attr.AttrOID = std::wstring(attribute.oid.begin(), attribute.oid.end());
    attr.AttrStr = toWide(asn::FormatOID(attribute.oid));
    // An attribute without values keeps an empty text and IsHEX false. Values after the first are
    // not shown.
    if (!attribute.values.empty()) {
      bool isHex = false;
      attr.AttrVal = toWide(asn::FormatAttributeValue(attribute.oid, attribute.values.front(), isHex));
      attr.IsHEX = isHex;
    }
    out.push_back(std::move(attr));
  }
  return out;
}

TExtProp ExtensionProp(const std::string& oid, bool critical, asn::ByteView value) {
  TExtProp prop;
  prop.PropOID = std::wstring(oid.begin(), oid.end());
  prop.PropStr = toWide(asn::FormatOID(oid));
  bool isHex = false;
  // The formatter reports through isHex whether its text is hexadecimal, and the record carries
  // that flag to the row.
  prop.PropVal = toWide(asn::FormatAttributeValue(oid, value, isHex));
  prop.IsHEX = isHex;
  prop.Critical = critical;
  return prop;
}

asn::DateTime LocalDate(const asn::CivilTime& utc) {
  const auto local = asn::UtcToLocal(utc);
  // If either conversion step fails the result is 0, the value the list rows show as no date.
  return local ? asn::ToDateTime(*local).value_or(0) : 0;
}

std::wstring VersionText(const std::string& decimalField) {
  // Adding on the decimal text avoids any integer limit: "2" becomes "V3".
  const std::string next = asn::DecimalAdd(decimalField, "1");
  return L"V" + std::wstring(next.begin(), next.end());
}

std::vector<std::wstring> WideLines(const std::vector<std::u16string>& lines) {
  std::vector<std::wstring> out;
  out.reserve(lines.size());
  for (const std::u16string& line : lines) out.push_back(toWide(line));
  return out;
}

}  // namespace zentrova
