/*
 * Turns the values of certificate-template, CA-version, template-name and
 * qualified-certificate-statement extensions into multi-line text, each reading its DER value
 * through a DerReader and joining the lines with CR LF. The statements formatter walks the outer
 * SEQUENCE, numbering each statement and passing its optional info element to addStatementInfo.
 * That function decodes the five statement types it recognises and falls back to an indented
 * generic dump for anything else. Each formatter ends its readers with expectEnd, so trailing
 * bytes raise a DerError to the caller.
 */
#include "decoding/enterprise_extensions.h"

#include <string>
#include <vector>

#include "decoding/formatter_layout.h"
#include "decoding/formatter_values.h"
#include "decoding/integer_format.h"
#include "decoding/known_oids.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

// Decimal text of a count, used for the two halves of the CA version.
Text number(size_t value) { return AsciiToText(std::to_string(value)); }

// Each branch needs both the statement OID and the tag its info is expected to have. A known OID
// whose info has another tag falls through to the dump at the end, so the value is still shown
// instead of being rejected.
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
      // Each location is a SEQUENCE of a URL string and a language string; expectEnd rejects a
      // location with further fields.
      DerReader location = locations.readSequence();
      const Text url = DisplayStringText(location.read());
      const Text language = DisplayStringText(location.read());
      location.expectEnd();
      lines.push_back(in + u"PDS=" + url + u" (" + language + u")");
    }
    return;
  }
  if (statement == "0.4.0.1862.1.3" && info.tag == kTagInteger) {  // QcRetentionPeriod
    // Shown in decimal as a count of years: content 0x0F gives "Retention Period=15 years".
    lines.push_back(in + u"Retention Period=" + FormatInteger(info.content) + u" years");
    return;
  }
  if (statement == "0.4.0.1862.1.2" && info.tag == kTagSequence) {  // QcLimitValue
    DerReader limit = info.reader();
    const Element currency = limit.read();
    // The currency is either a numeric code (INTEGER) or a string; DisplayStringText throws for
    // any other type.
    const Text currencyText = currency.tag == kTagInteger ? FormatInteger(currency.content) : DisplayStringText(currency);
    const Text amount = FormatInteger(limit.readIntegerBytes());
    const Text exponent = FormatInteger(limit.readIntegerBytes());
    limit.expectEnd();
    // Amount and exponent are printed as they stand, so amount 5, exponent 3 and currency EUR give
    // "Limit=5E3 EUR".
    lines.push_back(in + u"Limit=" + amount + u"E" + exponent + u" " + currencyText);
    return;
  }
  if (statement == "0.4.0.1862.1.7" && info.tag == kTagSequence) {  // QcCClegislation
    DerReader countries = info.reader();
    std::vector<Text> codes;
    while (!countries.empty()) codes.push_back(DisplayStringText(countries.read()));
    // All country codes go on one line, separated by a comma and a blank.
    lines.push_back(in + u"Countries=" + Join(codes, u", "));
    return;
  }
  // Unknown statements, and known ones whose info has an unexpected tag, are dumped one level deep
  // from the whole encoded element, tag and length included.
  AppendDumpLines(info.whole, 1, lines);
}

}  // namespace

Text FormatCertificateTemplate(ByteView value) {
  // The template OID and the major version are required, and the minor version is read only when
  // bytes remain.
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
  // Leading zero bytes are stripped down to the last one, so 00 00 01 02 becomes 01 02. What is
  // left must be one to four bytes whose first byte is below 0x80; empty content is rejected as
  // well.
  ByteView digits = element.content;
  while (digits.size() > 1 && digits[0] == 0) digits = digits.subspan(1);
  if (digits.empty() || digits.size() > 4 || (digits[0] & 0x80) != 0) throw DerError("bad CA version", DerErrorKind::BadValue);
  uint32_t version = 0;
  // Bytes accumulate big-endian. For example, 00 01 00 02 gives 0x00010002, shown as "V2.1", and
  // 01 02 gives 258, shown as "V258.0".
  for (uint8_t digit : digits) version = version << 8 | digit;
  // The low word counts the CA's certificates, the high word its keys.
  return u"V" + number(version & 0xFFFF) + u"." + number(version >> 16);
}

// The whole value is one string element, in any of the types DisplayStringText accepts.
Text FormatCertificateTypeName(ByteView value) { return DisplayStringText(readSingle(value)); }

Text FormatQcStatements(ByteView value) {
  DerReader statements = readSingleSequence(value);
  std::vector<Text> lines;
  // index numbers the headings from 1, giving "[1]QC Statement:", "[2]QC Statement:" and so on.
  for (size_t index = 1; !statements.empty(); ++index) {
    DerReader statement = statements.readSequence();
    const std::string id = statement.readOid();
    lines.push_back(IndexedHeading(index, u"QC Statement:"));
    lines.push_back(Text(kFormatterIndent) + u"Statement=" + NamedOid(id));
    // The info is optional, so a statement holding only its OID gets just the Statement line.
    if (!statement.empty()) addStatementInfo(id, statement.read(), lines);
    statement.expectEnd();
  }
  return Join(lines, u"\r\n");
}

}  // namespace asn
