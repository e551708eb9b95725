/*
 * Reads a DER Name into RDNs of (dotted OID, display value) attributes and turns them into the
 * text forms shown for a name: the sorted key list, the short name, the dotted full line, the
 * lines used inside extensions, and the signer-issuer string. Keys come from keyOf, which tries
 * the platform's table, then the built-in keys, then "OID." plus the dotted OID. Values pass
 * through NameValueText and EscapeControlCharacters once, at reading, so every form shares the
 * same escaped text.
 */
#include "decoding/names.h"

#include <algorithm>
#include <string>

#include "decoding/known_oids.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

// One attribute of an RDN: its type as a dotted OID, and its value already converted and escaped
// for display.
struct Attribute {
  std::string oid;
  Text value;
};
using Rdn = std::vector<Attribute>;

// The outer SEQUENCE must make up the whole input. Each SET becomes one Rdn that keeps its
// attributes in encoded order, and an empty SET gives an empty Rdn.
std::vector<Rdn> readName(ByteView encodedName) {
  std::vector<Rdn> rdns;
  DerReader outer(encodedName);
  DerReader name = outer.readSequence();
  outer.expectEnd();
  while (!name.empty()) {
    DerReader set = name.readSet();
    Rdn rdn;
    while (!set.empty()) {
      DerReader pair = set.readSequence();
      Attribute attribute;
      attribute.oid = pair.readOid();
      // An attribute value is of any type, tagged as its type says.
      const Element value = pair.readOpenType();
      pair.expectEnd();
      // Every form of a name is shown on one line (rows, the full name, tab
      // captions): a line break inside a value must stay visible as such.
      attribute.value = EscapeControlCharacters(NameValueText(value.tag, value.content, value.whole));
      rdn.push_back(std::move(attribute));
    }
    rdns.push_back(std::move(rdn));
  }
  return rdns;
}

std::vector<Rdn> readNameOrNothing(ByteView encodedName) {
  try {
    return readName(encodedName);
  } catch (const DerError&) {
    return {};
  }
}

Text keyOf(const std::string& oid) {
  Text key = platform().rdnKey(oid);
  if (key.empty()) key = KnownRdnKey(oid);
  return key.empty() ? u"OID." + AsciiToText(oid) : key;
}

// One RDN as text; keys by the platform's table, or dotted OIDs.
Text rdnText(const Rdn& rdn, bool dottedKeys) {
  Text out;
  for (size_t i = 0; i < rdn.size(); ++i) {
    if (i != 0) out += u" + ";
    out += dottedKeys ? AsciiToText(rdn[i].oid) : keyOf(rdn[i].oid);
    out += u'=';
    out += rdn[i].value;
  }
  return out;
}

Text joinRdns(const std::vector<Rdn>& rdns, bool dottedKeys) {
  std::vector<Text> parts;
  for (const Rdn& rdn : rdns) parts.push_back(rdnText(rdn, dottedKeys));
  return Join(parts, u", ");
}

// A line without "=" compares in full as its key. The comparison uses the platform's collation, so
// "cn" matches "CN".
bool keyEquals(const Text& line, const Text& key) {
  const size_t equals = line.find(u'=');
  const Text lineKey = equals == Text::npos ? line : line.substr(0, equals);
  return platform().compareNoCase(lineKey, key) == 0;
}

}  // namespace

Text NameValueText(uint8_t tag, ByteView content, ByteView whole) {
  switch (tag) {
    case kTagUtf8String:
      return Utf8ToText(content);
    case 0x12:  // NumericString
    case kTagPrintableString:
    case kTagIa5String:
    case 0x1A:  // VisibleString
    case 0x19:  // GraphicString
    case 0x1B:  // GeneralString
      return Latin1ToText(content);
    case kTagT61String:
      // As the platform's name functions read it: issuers put UTF-8 into
      // Teletex as often as Latin-1, and UTF-8 that decodes cleanly is meant so.
      return TeletexToText(content);
    case 0x15:  // VideotexString
      return Latin1ToText(content);
    case kTagBmpString:
      return Utf16BeToText(content);
    case 0x1C:  // UniversalString
      return Utf32BeToText(content);
    default: {
      // The X.500 convention for a value that is not a string: "#" and the hex
      // of the whole encoding, without blanks.
      static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
      Text out = u"#";
      // Example: an INTEGER 5, whose whole encoding is 02 01 05, shows as "#020105" in upper-case
      // hex.
      for (uint8_t b : whole) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
      }
      return out;
    }
  }
}

NameForms BuildNameForms(ByteView encodedName, bool isSubject) {
  NameForms forms;
  std::vector<Rdn> rdns = readNameOrNothing(encodedName);
  // An unreadable or empty Name leaves all three forms empty.
  if (rdns.empty()) return forms;
  forms.full = joinRdns(rdns, true);
  for (const Rdn& rdn : rdns) forms.list.push_back(rdnText(rdn, false));
  // Reversing first matters for the stable sort below: lines that compare equal keep the reversed
  // order.
  if (isSubject) std::reverse(forms.list.begin(), forms.list.end());
  const PlatformServices& services = platform();
  std::stable_sort(forms.list.begin(), forms.list.end(),
                   [&services](const Text& a, const Text& b) { return services.compareNoCase(a, b) < 0; });
  // This finds a short name only under the keys "CN" and "O" as keyOf writes them, compared
  // without regard to case.
  forms.shortName = NameListValue(forms.list, u"CN");
  if (forms.shortName.empty()) forms.shortName = NameListValue(forms.list, u"O");
  return forms;
}

std::vector<Text> NameRdnLines(ByteView encodedName) {
  std::vector<Text> lines;
  const std::vector<Rdn> rdns = readName(encodedName);
  // The RDNs are walked from last to first, and no sorting follows.
  for (auto rdn = rdns.rbegin(); rdn != rdns.rend(); ++rdn) lines.push_back(rdnText(*rdn, false));
  return lines;
}

Text SignerIssuerString(ByteView encodedName) { return joinRdns(readNameOrNothing(encodedName), false); }

Text NameListValue(const std::vector<Text>& list, const Text& key) {
  for (const Text& line : list) {
    if (keyEquals(line, key)) {
      const size_t equals = line.find(u'=');
      // A line without "=" that matches the key gives empty text, and later lines with the same
      // key are never looked at.
      return equals == Text::npos ? Text() : line.substr(equals + 1);
    }
  }
  return {};
}

RdnParts SplitRDN(const Text& line) {
  struct LongName {
    const char16_t* key;
    const char16_t* name;
  };
  static constexpr LongName kLongNames[] = {
      {u"CN", u"Common Name"}, {u"OU", u"Organizational Unit"}, {u"O", u"Organization"},
      {u"L", u"Locality"},     {u"S", u"State or Province"},    {u"C", u"Country"},
      {u"E", u"EMail"},        {u"G", u"Given Name"},           {u"I", u"Initials"},
      {u"SN", u"Surname"},     {u"T", u"Title"},                {u"DC", u"Domain Component"},
      {u"UID", u"User ID"},    {u"jurisdictionL", u"Jurisdiction Locality"},
      {u"jurisdictionST", u"Jurisdiction State or Province"},     {u"jurisdictionC", u"Jurisdiction Country"},
      {u"businessCategory", u"Business Category"},                {u"organizationIdentifier", u"Organization Identifier"},
  };
  RdnParts parts;
  const size_t equals = line.find(u'=');
  // With no "=", the whole line is the key, and value and longName stay empty.
  if (equals == Text::npos) {
    parts.key = line;
    return parts;
  }
  parts.key = line.substr(0, equals);
  parts.value = line.substr(equals + 1);
  // Keys must match the table exactly, letter case included, so "cn" gets no long name.
  for (const LongName& entry : kLongNames) {
    if (parts.key == entry.key) parts.longName = entry.name;
  }
  return parts;
}

}  // namespace asn
