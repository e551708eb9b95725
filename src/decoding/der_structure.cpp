#include "decoding/der_structure.h"

#include <algorithm>
#include <array>

namespace asn {

namespace {

// Nothing this program reads has a length of more than four bytes (the
// parsers refuse one): a longer field is shown as the break it is.
constexpr unsigned kMaxLengthBytes = 4;
constexpr unsigned kMaxTagNumberBytes = 5;

struct Header {
  HeaderFault fault = HeaderFault::None;
  uint8_t tag = 0;
  uint32_t number = 0;
  size_t headerLength = 0;
  bool indefinite = false;
  uint64_t length = 0;
};

// The header at pos, read against the bytes up to end.
Header readHeader(ByteView bytes, size_t pos, size_t end) {
  Header header;
  size_t p = pos;
  header.tag = bytes[p++];
  header.number = header.tag & 0x1Fu;
  if (header.number == 0x1F) {
    uint64_t number = 0;
    unsigned count = 0;
    do {
      if (p >= end) return {HeaderFault::CutShort};
      if (++count > kMaxTagNumberBytes) return {HeaderFault::BadTag};
      number = number << 7 | (bytes[p] & 0x7Fu);
    } while (bytes[p++] & 0x80);
    if (number > 0xFFFFFFFFull) return {HeaderFault::BadTag};
    header.number = static_cast<uint32_t>(number);
  }
  if (p >= end) return {HeaderFault::CutShort};
  const uint8_t first = bytes[p++];
  if (first == 0x80) {
    if ((header.tag & kConstructed) == 0) return {HeaderFault::BadLength};
    header.indefinite = true;
  } else if (first < 0x80) {
    header.length = first;
  } else {
    const unsigned count = first & 0x7Fu;
    if (count > kMaxLengthBytes) return {HeaderFault::BadLength};
    if (count > end - p) return {HeaderFault::CutShort};
    for (unsigned i = 0; i < count; ++i) header.length = header.length << 8 | bytes[p++];
  }
  header.headerLength = p - pos;
  return header;
}

bool isEndOfContents(const Header& header) {
  return header.fault == HeaderFault::None && header.tag == 0 && !header.indefinite && header.length == 0;
}

// Whether the content of an OCTET STRING is one primitive an extension holds
// on its own (a key identifier, a key usage, a CA version), valid as DER: any
// other is taken for plain bytes, as a hash that happens to read as an
// element must be.
bool standsAlone(ByteView content) {
  try {
    const Element element = readSingle(content);
    const ByteView value = element.content;
    switch (element.tag) {
      case kTagBoolean:
        return value.size() == 1 && (value[0] == 0 || value[0] == 0xFF);
      case kTagInteger:
      case kTagEnumerated:
        // Minimal: no leading byte that only repeats the sign.
        return !value.empty() && (value.size() == 1 || (!(value[0] == 0 && value[1] < 0x80) &&
                                                        !(value[0] == 0xFF && value[1] >= 0x80)));
      case kTagBitString:
        return !value.empty() && value[0] <= 7;
      case kTagOid:
        (void)oidFromContent(value);
        return true;
      case kTagOctetString:
      case kTagUtf8String:
      case kTagPrintableString:
      case kTagIa5String:
      case kTagBmpString:
        return true;
      default:
        return false;
    }
  } catch (const DerError&) {
    return false;
  }
}

class Walker {
 public:
  Walker(ByteView bytes, const StructureLimits& limits) : bytes_(bytes), limits_(limits) {}

  std::vector<StructureItem> run() {
    (void)walk(0, bytes_.size(), 0, false, true);
    return std::move(items_);
  }

 private:
  // Lists the elements in [begin, end) at depth; with untilEndOfContents the
  // level ends after an end-of-contents element. dataEnd: end is where the
  // bytes end (the level is the top one, or its parent is cut short), so an
  // element running past it is cut short rather than past its parent.
  // Returns where the level ended.
  size_t walk(size_t begin, size_t end, int depth, bool untilEndOfContents, bool dataEnd) {
    closed_ = false;
    size_t pos = begin;
    while (pos < end) {
      if (listed_ >= limits_.maxElements) {
        countRest(pos, end, depth);
        return end;
      }
      const Header header = readHeader(bytes_, pos, end);
      if (header.fault != HeaderFault::None) {
        StructureItem run;
        run.kind = StructureItemKind::Unreadable;
        run.depth = depth;
        run.offset = pos;
        run.fault = header.fault;
        run.bytes = bytes_.subspan(pos, end - pos);
        items_.push_back(run);
        return end;
      }
      pos = element(header, pos, end, depth, dataEnd);
      if (untilEndOfContents && isEndOfContents(header)) {
        closed_ = true;
        return pos;
      }
    }
    closed_ = false;
    return pos;
  }

  // Lists one element and its children; returns the position after it.
  size_t element(const Header& header, size_t pos, size_t end, int depth, bool dataEnd) {
    ++listed_;
    const size_t index = items_.size();
    items_.emplace_back();
    {
      StructureItem& item = items_[index];
      item.depth = depth;
      item.offset = pos;
      item.headerLength = header.headerLength;
      item.tag = header.tag;
      item.tagNumber = header.number;
      item.indefinite = header.indefinite;
    }
    const size_t contentStart = pos + header.headerLength;
    const size_t available = end - contentStart;
    if (header.indefinite) {
      const size_t after = children(contentStart, end, depth, true, dataEnd);
      const bool closed = closed_;
      StructureItem& item = items_[index];
      item.bytes = bytes_.subspan(contentStart, after - contentStart);
      item.length = after - contentStart;
      if (!closed) {
        // The end-of-contents never came: its two bytes are what is missing.
        item.length += 2;
        item.missing = 2;
        item.pastParent = !dataEnd;
      }
      return after;
    }
    const bool cut = header.length > available;
    const size_t present = cut ? available : static_cast<size_t>(header.length);
    {
      StructureItem& item = items_[index];
      item.length = cut ? static_cast<size_t>(std::min<uint64_t>(header.length, SIZE_MAX)) : present;
      item.missing = cut ? item.length - present : 0;
      item.pastParent = cut && !dataEnd;
      item.bytes = bytes_.subspan(contentStart, present);
    }
    const size_t contentEnd = contentStart + present;
    if (header.tag & kConstructed) {
      // The content of an element cut at the end of the bytes ends there too.
      (void)children(contentStart, contentEnd, depth, false, cut && dataEnd);
    } else if (!cut) {
      encapsulated(index, contentStart, contentEnd, depth);
    }
    return contentEnd;
  }

  size_t children(size_t begin, size_t end, int depth, bool untilEndOfContents, bool dataEnd) {
    closed_ = false;
    if (begin >= end) return begin;
    if (depth + 1 > limits_.maxDepth) {
      StructureItem deep;
      deep.kind = StructureItemKind::TooDeep;
      deep.depth = depth + 1;
      deep.offset = begin;
      deep.bytes = bytes_.subspan(begin, end - begin);
      items_.push_back(deep);
      return end;
    }
    return walk(begin, end, depth + 1, untilEndOfContents, dataEnd);
  }

  // An OCTET STRING holding one complete element, or a BIT STRING without
  // unused bits holding one complete constructed element (a public key, a
  // signature's two numbers), opens as its children, as viewers show them. A
  // BIT STRING's primitive content is left alone: an EC point starts with the
  // tag byte of an OCTET STRING.
  void encapsulated(size_t index, size_t begin, size_t end, int depth) {
    const uint8_t tag = items_[index].tag;
    size_t inner = begin;
    if (tag == kTagBitString) {
      if (end - begin < 3 || bytes_[begin] != 0 || (bytes_[begin + 1] & kConstructed) == 0) return;
      inner = begin + 1;
    } else if (tag != kTagOctetString || end - begin < 2) {
      return;
    } else if ((bytes_[begin] & kConstructed) == 0 && !standsAlone(bytes_.subspan(begin, end - begin))) {
      return;
    }
    if (depth + 1 > limits_.maxDepth || !IsCompleteElement(bytes_.subspan(inner, end - inner), depth + 1)) return;
    items_[index].encapsulates = true;
    (void)walk(inner, end, depth + 1, false, false);
  }

  // The siblings from pos on, counted from their headers.
  void countRest(size_t pos, size_t end, int depth) {
    StructureItem more;
    more.kind = StructureItemKind::More;
    more.depth = depth;
    more.offset = pos;
    more.bytes = bytes_.subspan(pos, end - pos);
    while (pos < end) {
      const Header header = readHeader(bytes_, pos, end);
      ++more.count;
      if (header.fault != HeaderFault::None || header.indefinite) {
        more.countIsLowerBound = pos + header.headerLength < end;
        break;
      }
      const size_t contentStart = pos + header.headerLength;
      if (header.length >= end - contentStart) break;
      pos = contentStart + static_cast<size_t>(header.length);
    }
    items_.push_back(more);
  }

  ByteView bytes_;
  StructureLimits limits_;
  std::vector<StructureItem> items_;
  size_t listed_ = 0;
  bool closed_ = false;  // the last level walked ended at its end-of-contents
}; 

}  // namespace

std::vector<StructureItem> WalkStructure(ByteView bytes, const StructureLimits& limits) {
  return Walker(bytes, limits).run();
}

bool IsCompleteElement(ByteView bytes, int depth) {
  if (depth > kMaxDepth) return false;
  try {
    DerReader reader(bytes, Encoding::DefiniteLengths, depth);
    const Element element = reader.read();
    if (!reader.empty()) return false;
    if (!element.constructed()) return true;
    DerReader inner = element.reader();
    while (!inner.empty()) {
      const Element child = inner.read();
      if (child.constructed() && !IsCompleteElement(child.whole, depth + 1)) return false;
    }
    return true;
  } catch (const DerError&) {
    return false;
  }
}

std::string TagName(uint8_t firstByte, uint32_t number) {
  static const std::array<const char*, 31> kUniversal = {
      "END OF CONTENTS", "BOOLEAN",         "INTEGER",          "BIT STRING",      "OCTET STRING",
      "NULL",            "OBJECT IDENTIFIER", "ObjectDescriptor", "EXTERNAL",        "REAL",
      "ENUMERATED",      "EMBEDDED PDV",    "UTF8String",       "RELATIVE-OID",    "TIME",
      nullptr,           "SEQUENCE",        "SET",              "NumericString",   "PrintableString",
      "T61String",       "VideotexString",  "IA5String",        "UTCTime",         "GeneralizedTime",
      "GraphicString",   "VisibleString",   "GeneralString",    "UniversalString", "CHARACTER STRING",
      "BMPString"};
  switch (firstByte & 0xC0) {
    case 0x00:
      if (number < kUniversal.size() && kUniversal[number]) return kUniversal[number];
      return "[UNIVERSAL " + std::to_string(number) + "]";
    case 0x40:
      return "[APPLICATION " + std::to_string(number) + "]";
    case 0x80:
      return "[" + std::to_string(number) + "]";
    default:
      return "[PRIVATE " + std::to_string(number) + "]";
  }
}

}  // namespace asn
