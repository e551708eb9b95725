#include "decoding/time_stamp_token.h"

#include <optional>
#include <string>

#include "decoding/hex_format.h"
#include "decoding/tag_length.h"
#include "decoding/text_convert.h"
#include "decoding/time_format.h"
#include "decoding/time_parse.h"

namespace asn {

namespace {

constexpr char kOidTstInfo[] = "1.2.840.113549.1.9.16.1.4";
constexpr char kOidCommonName[] = "2.5.4.3";
constexpr char kOidSigningCertificate[] = "1.2.840.113549.1.9.16.2.12";

// Steps through the token without regard to nesting: into every constructed
// or encapsulated element, over every primitive one. Every element must lie
// within the current end; the end only ever shrinks.
class FlatScan {
 public:
  FlatScan(ByteView token, size_t start, size_t end) : token_(token), pos_(start), end_(end) {}

  bool done() const { return pos_ >= end_; }
  size_t end() const { return end_; }

  // The next element; nullopt (and the scan ends) when it would leave the range.
  // Steps into it when it is constructed or encapsulated, unless over is set.
  std::optional<TagLength> next(bool over = false) {
    try {
      const TagLength element = ReadTagLength(token_.first(end_), pos_);
      const ByteView content = token_.subspan(element.content, element.length);
      if (!over && ((element.tag & kConstructed) != 0 || IsEncapsulated(element.tag, content))) {
        if (element.tag == kTagSequence) {
          lastSequenceEnd_ = element.end();
          seenSequence_ = true;
        }
        pos_ = element.content;
      } else {
        pos_ = element.end();
      }
      return element;
    } catch (const DerError&) {
      pos_ = end_;
      return std::nullopt;
    }
  }

  // Narrows the scan to the most recent SEQUENCE stepped into.
  void endWithLastSequence() {
    if (seenSequence_ && lastSequenceEnd_ < end_) end_ = lastSequenceEnd_;
  }

  ByteView content(const TagLength& element) const { return token_.subspan(element.content, element.length); }

  bool isOid(const TagLength& element, const char* dotted) const {
    if (element.tag != kTagOid) return false;
    try {
      return DecodeOID(content(element)) == dotted;
    } catch (const DerError&) {
      return false;
    }
  }

 private:
  ByteView token_;
  size_t pos_;
  size_t end_;
  size_t lastSequenceEnd_ = 0;
  bool seenSequence_ = false;
};

// YYYYMMDDhhmmss, then milliseconds only from exactly three fraction digits.
std::optional<CivilTime> parseGeneralizedTime(const Text& text) {
  std::string ascii;
  for (char16_t c : text) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return ParsePositionalGeneralizedTime(ascii);
}

Text decodeName(ByteView content, NameEncoding encoding) {
  return encoding == NameEncoding::Utf8 ? Utf8ToText(content) : platform().decodeAnsi(content);
}

}  // namespace

TimeStampInfo DecodeTimeStampToken(ByteView token, NameEncoding nameEncoding) {
  TimeStampInfo info;
  FlatScan scan(token, 0, token.size());
  bool inTstInfo = false;
  bool foundTime = false;
  while (!scan.done()) {
    const std::optional<TagLength> element = scan.next();
    if (!element) break;
    if (!inTstInfo) {
      if (scan.isOid(*element, kOidTstInfo)) {
        scan.endWithLastSequence();
        inTstInfo = true;
      }
      continue;
    }
    if (element->tag == kTagGeneralizedTime) {
      if (const auto utc = parseGeneralizedTime(platform().decodeAnsi(scan.content(*element)))) {
        if (const auto local = UtcToLocal(*utc)) {
          info.time = FormatDateTimePrecise(*local);
          foundTime = true;
        }
      }
    } else if (scan.isOid(*element, kOidCommonName)) {
      // The value is the element right after the type, whatever its kind; the
      // scan goes on after it.
      const std::optional<TagLength> value = scan.next(true);
      if (!value) break;
      info.name = decodeName(scan.content(*value), nameEncoding);
    }
  }
  if (!foundTime || !info.name.empty()) return info;

  FlatScan hashScan(token, scan.end(), token.size());
  bool inSigningCertificate = false;
  while (!hashScan.done()) {
    const std::optional<TagLength> element = hashScan.next();
    if (!element) break;
    if (!inSigningCertificate) {
      if (hashScan.isOid(*element, kOidSigningCertificate)) {
        hashScan.endWithLastSequence();
        inSigningCertificate = true;
      }
    } else if (element->tag == kTagOctetString && !IsEncapsulated(element->tag, hashScan.content(*element))) {
      info.certificateHash = FormatHex(hashScan.content(*element));
      break;
    }
  }
  return info;
}

}  // namespace asn
