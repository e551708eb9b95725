#include "decoding/attribute_value.h"

#include <algorithm>
#include <vector>

#include "decoding/der_dump.h"
#include "decoding/extension_decoders.h"
#include "decoding/hex_format.h"
#include "decoding/oid_format.h"
#include "decoding/text_convert.h"
#include "decoding/trim.h"

namespace asn {

namespace {

// Walks the value and labels its first lines; fewer lines than labels is a
// failure (a different structure), shown in hex like any other.
Text formatLabelled(ByteView value, const std::vector<Text>& labels, bool& isHex) {
  try {
    DumpLines walked;
    WalkDer(value, walked, isHex, 0);
    if (walked.size() < labels.size()) throw DerError("too few fields");
    std::vector<Text> lines;
    for (size_t i = 0; i < walked.size(); ++i) {
      Text& text = walked[i].text;
      if (i < labels.size() && !text.empty()) text = labels[i] + text;
      if (!text.empty()) lines.push_back(std::move(text));
    }
    isHex = false;
    return Text(trimmedRight(Join(lines, u"\r\n")));
  } catch (const std::exception&) {
    isHex = true;
    return FormatHex(value);
  }
}

bool showsAll(const Text& text, const std::vector<Text>& parts) {
  return std::all_of(parts.begin(), parts.end(), [&text](const Text& part) { return text.find(part) != Text::npos; });
}

}  // namespace

Text FormatRequestClientInfo(ByteView value, bool& isHex) {
  return formatLabelled(value, {u"Client ID: ", u"Machine Name: ", u"User Name: ", u"Process Name: "}, isHex);
}

Text FormatEnrollmentCSP(ByteView value, bool& isHex) {
  return formatLabelled(value, {u"Key Spec: ", u"CSP Name: ", u"Signature: "}, isHex);
}

Text FormatExtensionList(ByteView value, bool& isHex) {
  try {
    DerReader extensions = readSingleSequence(value);
    std::vector<Text> lines;
    while (!extensions.empty()) {
      DerReader extension = extensions.readSequence();
      const std::string oid = extension.readOid();
      const bool critical = extension.nextIs(kTagBoolean) && extension.readBoolean();
      const Element octets = extension.read(kTagOctetString);
      extension.expectEnd();
      lines.push_back(FormatOID(oid) + (critical ? u" (critical)" : u""));
      // A list inside a list is not taken apart again.
      bool innerHex = false;
      const bool isList = oid == kOidExtensionRequest || oid == kOidMicrosoftExtensionRequest;
      const Text text = isList ? DumpDer(octets.content, innerHex) : FormatAttributeValue(oid, octets.content, innerHex);
      for (size_t start = 0; start < text.size();) {
        size_t end = text.find(u"\r\n", start);
        if (end == Text::npos) end = text.size();
        lines.push_back(u"    " + text.substr(start, end - start));
        start = end + 2;
      }
    }
    isHex = false;
    return Text(trimmedRight(Join(lines, u"\r\n")));
  } catch (const DerError&) {
    return DumpDer(value, isHex);
  }
}

Text FormatCatalogNameValue(ByteView value, bool& isHex) {
  try {
    // The value text is UTF-16 little-endian ending in a zero character; making
    // that character a blank lets the text pass as printable, and the blank is
    // trimmed below. The caller's bytes are not touched.
    Bytes copy(value.begin(), value.end());
    if (copy.size() >= 2) copy[copy.size() - 2] = 0x20;
    DumpLines walked;
    WalkDer(copy, walked, isHex, 0);
    Text out;
    if (walked.size() == 3) {
      out = u"Name=" + walked[0].text + u"; Flags=" + walked[1].text + u"; Value=" + walked[2].text;
    } else {
      std::vector<Text> lines;
      for (DumpLine& line : walked) lines.push_back(std::move(line.text));
      out = Join(lines, u"\r\n");
    }
    isHex = false;
    out.resize(trimmedRight(out).size());
    return out;
  } catch (const std::exception&) {
    // The hex shows the bytes as they are in the file, not the patched copy.
    isHex = true;
    return FormatHex(value);
  }
}

Text FormatAttributeValue(const std::string& dottedOid, ByteView value, bool& isHex) {
  isHex = false;
  const PlatformText trust = PlatformTextFor(dottedOid);
  std::optional<Text> formatted;
  if (trust != PlatformText::NotAsked) formatted = platform().formatObject(dottedOid, value);
  if (formatted) {
    formatted->resize(trimmedRight(*formatted).size());
    if (formatted->empty()) formatted.reset();
  }
  if (formatted && trust == PlatformText::Taken) return std::move(*formatted);
  const std::optional<DecodedExtension> decoded = DecodeExtension(dottedOid, value);
  if (formatted && (!decoded || showsAll(*formatted, decoded->mustShow))) return std::move(*formatted);
  if (decoded) {
    Text text(trimmedRight(decoded->text));
    if (!text.empty()) return text;
  }
  Text text;
  if (dottedOid == kOidExtensionRequest || dottedOid == kOidMicrosoftExtensionRequest) {
    text = FormatExtensionList(value, isHex);
  } else if (dottedOid == kOidRequestClientInfo) {
    text = FormatRequestClientInfo(value, isHex);
  } else if (dottedOid == kOidEnrollmentCsp) {
    text = FormatEnrollmentCSP(value, isHex);
  } else if (dottedOid == kOidCatalogNameValue) {
    text = FormatCatalogNameValue(value, isHex);
  } else {
    text = DumpDer(value, isHex);
  }
  if (!trimmed(text).empty() || value.empty()) return text;
  // A value whose elements have no text of their own (a NULL, an empty
  // SEQUENCE) still shows what it is.
  if (value.size() == 2 && value[0] == kTagNull && value[1] == 0) {
    isHex = false;
    return u"NULL";
  }
  isHex = true;
  return FormatHex(value);
}

}  // namespace asn
