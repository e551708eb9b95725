#include "decoding/enterprise_extensions.h"

#include <string>
#include <vector>

#include "decoding/der_dump.h"
#include "decoding/formatter_layout.h"
#include "decoding/integer_format.h"
#include "decoding/known_oids.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

Text number(size_t value) { return AsciiToText(std::to_string(value)); }

// A string element's text; DerError for any other type.
Text stringText(const Element& element) {
  switch (element.tag) {
    case kTagUtf8String: return EscapeControlCharacters(Utf8ToText(element.content));
    case kTagBmpString: return EscapeControlCharacters(Utf16BeToText(element.content));
    case kTagPrintableString:
    case kTagIa5String:
    case 0x1A:  // VisibleString
      return EscapeControlCharacters(Latin1ToText(element.content));
    default: throw DerError::unexpectedTag(kTagUtf8String, element.tag);
  }
}

// What is not decoded further, as the generic dump shows it, one level in.
void addDump(ByteView encoded, int level, std::vector<Text>& lines) {
  bool isHex = false;
  const Text dump = DumpDer(encoded, isHex);
  size_t start = 0;
  while (start <= dump.size()) {
    size_t end = dump.find(u"\r\n", start);
    if (end == Text::npos) end = dump.size();
    Text line;
    for (int i = 0; i < level; ++i) line += kFormatterIndent;
    line += dump.substr(start, end - start);
    if (end > start) lines.push_back(std::move(line));
    start = end + 2;
  }
}

void addStatementInfo(const std::string& statement, const Element& info, std::vector<Text>& lines) {
  const Text in(kFormatterIndent);
  if (statement == "0.4.0.1862.1.6" && info.tag == kTagSequence) {  // QcType
    DerReader types = info.reader();
    while (!types.empty()) lines.push_back(in + u"Type=" + NamedOid(types.readOid()));
    return;
  }
  if (statement == "0.4.0.1862.1.5" && info.tag == kTagSequence) {  // QcPDS: locations and languages
    DerReader locations = info.reader();
    while (!locations.empty()) {
      DerReader location = locations.readSequence();
      const Text url = stringText(location.read());
      const Text language = stringText(location.read());
      location.expectEnd();
      lines.push_back(in + u"PDS=" + url + u" (" + language + u")");
    }
    return;
  }
  if (statement == "0.4.0.1862.1.3" && info.tag == kTagInteger) {  // QcRetentionPeriod
    lines.push_back(in + u"Retention Period=" + FormatInteger(info.content) + u" years");
    return;
  }
  if (statement == "0.4.0.1862.1.2" && info.tag == kTagSequence) {  // QcLimitValue
    DerReader limit = info.reader();
    const Element currency = limit.read();
    const Text currencyText = currency.tag == kTagInteger ? FormatInteger(currency.content) : stringText(currency);
    const Text amount = FormatInteger(limit.readIntegerBytes());
    const Text exponent = FormatInteger(limit.readIntegerBytes());
    limit.expectEnd();
    lines.push_back(in + u"Limit=" + amount + u"E" + exponent + u" " + currencyText);
    return;
  }
  if (statement == "0.4.0.1862.1.7" && info.tag == kTagSequence) {  // QcCClegislation
    DerReader countries = info.reader();
    std::vector<Text> codes;
    while (!countries.empty()) codes.push_back(stringText(countries.read()));
    lines.push_back(in + u"Countries=" + Join(codes, u", "));
    return;
  }
  addDump(info.whole, 1, lines);
}

}  // namespace

Text FormatCertificateTemplate(ByteView value) {
  DerReader fields = readSingleSequence(value);
  std::vector<Text> lines;
  lines.push_back(u"Template=" + NamedOid(fields.readOid()));
  lines.push_back(u"Major Version Number=" + FormatInteger(fields.readIntegerBytes()));
  if (!fields.empty()) lines.push_back(u"Minor Version Number=" + FormatInteger(fields.readIntegerBytes()));
  fields.expectEnd();
  return Join(lines, u"\r\n");
}

Text FormatCaVersion(ByteView value) {
  const Element element = readSingle(value);
  if (element.tag != kTagInteger) throw DerError::unexpectedTag(kTagInteger, element.tag);
  ByteView digits = element.content;
  while (digits.size() > 1 && digits[0] == 0) digits = digits.subspan(1);
  if (digits.empty() || digits.size() > 4 || (digits[0] & 0x80) != 0) throw DerError("bad CA version", DerErrorKind::BadValue);
  uint32_t version = 0;
  for (uint8_t digit : digits) version = version << 8 | digit;
  // The low word counts the CA's certificates, the high word its keys.
  return u"V" + number(version & 0xFFFF) + u"." + number(version >> 16);
}

Text FormatApplicationPolicies(ByteView value) {
  DerReader policies = readSingleSequence(value);
  std::vector<Text> lines;
  for (size_t index = 1; !policies.empty(); ++index) {
    DerReader policy = policies.readSequence();
    lines.push_back(IndexedHeading(index, u"Application Certificate Policy:"));
    lines.push_back(Text(kFormatterIndent) + u"Policy Identifier=" + NamedOid(policy.readOid()));
    if (!policy.empty()) addDump(policy.read().whole, 1, lines);
    policy.expectEnd();
  }
  return Join(lines, u"\r\n");
}

Text FormatCertificateTypeName(ByteView value) { return stringText(readSingle(value)); }

Text FormatQcStatements(ByteView value) {
  DerReader statements = readSingleSequence(value);
  std::vector<Text> lines;
  for (size_t index = 1; !statements.empty(); ++index) {
    DerReader statement = statements.readSequence();
    const std::string id = statement.readOid();
    lines.push_back(IndexedHeading(index, u"QC Statement:"));
    lines.push_back(Text(kFormatterIndent) + u"Statement=" + NamedOid(id));
    if (!statement.empty()) addStatementInfo(id, statement.read(), lines);
    statement.expectEnd();
  }
  return Join(lines, u"\r\n");
}

}  // namespace asn
