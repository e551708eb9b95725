#include "decoding/general_names.h"

#include <cstdio>

#include "decoding/formatter_layout.h"
#include "decoding/hex_format.h"
#include "decoding/known_oids.h"
#include "decoding/names.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

Text ipv4Text(ByteView a) {
  char out[16];
  std::snprintf(out, sizeof out, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
  return AsciiToText(out);
}

// RFC 5952: lower-case groups without leading zeros, the longest run of two
// or more zero groups (the first of equal runs) written as "::".
Text ipv6Text(ByteView a) {
  unsigned groups[8];
  for (int i = 0; i < 8; ++i) groups[i] = static_cast<unsigned>(a[2 * i] << 8 | a[2 * i + 1]);
  int bestStart = -1, bestLength = 1;
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > bestLength) bestStart = i, bestLength = j - i;
    i = j;
  }
  std::string out;
  for (int i = 0; i < 8; ++i) {
    if (i == bestStart) {
      out += "::";
      i += bestLength - 1;
      continue;
    }
    if (!out.empty() && out.back() != ':') out += ':';
    char group[8];
    std::snprintf(group, sizeof group, "%x", groups[i]);
    out += group;
  }
  return AsciiToText(out);
}

// The value of an other name: text for the string types, else the hex of the
// whole element.
Text otherNameValue(const Element& value) {
  switch (value.tag) {
    case kTagUtf8String:
      return EscapeControlCharacters(Utf8ToText(value.content));
    case kTagIa5String:
    case kTagPrintableString:
      return EscapeControlCharacters(Latin1ToText(value.content));
    case kTagBmpString:
      return EscapeControlCharacters(Utf16BeToText(value.content));
    default:
      return FormatHex(value.whole);
  }
}

// IA5 is ASCII; names that are not (internationalised domain names written
// as they are) come as UTF-8 far more often than as anything else.
Text ia5Text(ByteView content) { return EscapeControlCharacters(TeletexToText(content)); }

}  // namespace

Text FormatIpAddress(ByteView address) {
  switch (address.size()) {
    case 4: return ipv4Text(address);
    case 16: return ipv6Text(address);
    case 8: return ipv4Text(address.first(4)) + u"/" + ipv4Text(address.subspan(4));
    case 32: return ipv6Text(address.first(16)) + u"/" + ipv6Text(address.subspan(16));
    default: return {};
  }
}

void NameLines::add(int level, std::u16string_view text) {
  Text line;
  for (int i = 0; i < level; ++i) line += kFormatterIndent;
  line += text;
  lines_.push_back(std::move(line));
}

void NameLines::addField(int level, std::u16string_view label, const Text& value, bool mustShow) {
  Text line(label);
  line += u'=';
  line += value;
  add(level, line);
  if (mustShow) nameValues_.push_back(u"=" + value);
}

void NameLines::addGeneralName(const Element& name, int level) {
  const unsigned number = name.tag & 0x1F;
  // otherName, x400Address, directoryName and ediPartyName are constructed,
  // the others primitive; every choice is context-specific.
  const bool constructed = number == 0 || number == 3 || number == 4 || number == 5;
  if ((name.tag & 0xC0) != kContextSpecific || name.constructed() != constructed)
    throw DerError::unexpectedTag(static_cast<uint8_t>(kContextSpecific | (constructed ? kConstructed : 0) | number),
                                  name.tag);
  switch (number) {
    case 0: {  // otherName: type-id and [0] EXPLICIT value
      DerReader fields = name.reader();
      const std::string type = fields.readOid();
      DerReader explicitValue = fields.read(contextTag(0)).reader();
      const Element value = explicitValue.read();
      add(level, u"Other Name:");
      Text typeName = OidName(type);
      if (typeName.empty()) typeName = AsciiToText(type);
      addField(level + 1, typeName, otherNameValue(value), false);
      return;
    }
    case 1: addField(level, u"RFC822 Name", ia5Text(name.content), true); return;
    case 2: addField(level, u"DNS Name", ia5Text(name.content), true); return;
    case 3: addField(level, u"X400Address", FormatHex(name.content), false); return;
    case 4: {  // directoryName: [4] EXPLICIT Name
      DerReader explicitName = name.reader();
      const Element encodedName = explicitName.read(kTagSequence);
      add(level, u"Directory Address:");
      for (const Text& rdn : NameRdnLines(encodedName.whole)) add(level + 1, rdn);
      return;
    }
    case 5: addField(level, u"EDI Party Name", FormatHex(name.content), false); return;
    case 6: addField(level, u"URL", ia5Text(name.content), true); return;
    case 7: {
      const Text address = FormatIpAddress(name.content);
      if (address.empty()) {
        addField(level, u"IP Address", FormatHex(name.content), false);
      } else {
        // The mask of a name constraint goes on a line of its own.
        const size_t slash = address.find(u'/');
        addField(level, u"IP Address", address.substr(0, slash), name.content.size() == 4);
        if (slash != Text::npos) addField(level, u"Mask", address.substr(slash + 1), false);
      }
      return;
    }
    case 8: addField(level, u"Registered ID", AsciiToText(oidFromContent(name.content)), false); return;
    default: throw DerError("not a GeneralName", DerErrorKind::BadValue);
  }
}

void NameLines::addGeneralNames(DerReader names, int level) {
  while (!names.empty()) addGeneralName(names.read(), level);
}

Text NameLines::text() const { return Join(lines_, u"\r\n"); }

}  // namespace asn
