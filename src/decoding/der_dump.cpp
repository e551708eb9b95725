/*
 * Turns DER bytes into display lines. WalkDer reads tag-length headers level by level, recursing
 * into constructed or encapsulated elements and formatting primitives through FormatPrimitive.
 * Each level buffers its primitives in a Level, which on flush either joins an OID with its single
 * following value as "oid=value" or emits each value on its own line. DumpDer drops blank lines,
 * indents the rest by four spaces per depth relative to the shallowest one, and falls back to hex
 * when the walk throws.
 */
#include "decoding/der_dump.h"

#include <algorithm>

#include "decoding/hex_format.h"
#include "decoding/integer_format.h"
#include "decoding/oid_format.h"
#include "decoding/tag_length.h"
#include "decoding/text_convert.h"
#include "decoding/trim.h"

namespace asn {

namespace {

bool isPrintable(uint8_t byte) { return byte >= 0x20 && byte <= 0x7F; }

bool isBlank(const Text& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; });
}

// The pending primitives of one walk level.
class Level {
 public:
  Level(DumpLines& lines, int depth) : lines_(lines), depth_(depth) {}

  void add(Text text, bool isOid) {
    // An OID arms pairing only when it is the level's first pending primitive; an OID arriving
    // later disarms it.
    if (isOid) pairing_ = pending_.empty();
    pending_.push_back(std::move(text));
  }

  void breakPair() { pairing_ = false; }

  void flush() {
    // Exactly two pending values with pairing armed become one line, such as an OID and a string
    // giving "name=value"; three or more print singly.
    if (pairing_ && pending_.size() == 2) {
      lines_.push_back({pending_[0] + u"=" + pending_[1], depth_});
    } else {
      for (Text& text : pending_) lines_.push_back({std::move(text), depth_});
    }
    pending_.clear();
    pairing_ = false;
  }

 private:
  DumpLines& lines_;
  int depth_;
  std::vector<Text> pending_;
  bool pairing_ = false;
};

}  // namespace

Text FormatRawValue(ByteView content, bool& isHex) {
  const size_t n = content.size();
  if (n == 0) return {};
  // UTF-16 is tried only for even lengths of at least four: every other byte must be zero and the
  // rest printable, in either order, so 00 41 00 42 reads "AB".
  if (n >= 4 && n % 2 == 0) {
    bool bigEndian = true, littleEndian = true;
    for (size_t i = 0; i < n; i += 2) {
      bigEndian = bigEndian && content[i] == 0 && isPrintable(content[i + 1]);
      littleEndian = littleEndian && isPrintable(content[i]) && content[i + 1] == 0;
    }
    if (bigEndian || littleEndian) {
      Text text;
      text.reserve(n / 2);
      for (size_t i = 0; i < n; i += 2) text.push_back(content[bigEndian ? i + 1 : i]);
      return text;
    }
  }
  // Single-byte text needs more than two bytes, so one or two printable bytes still show as hex.
  if (n > 2 && std::all_of(content.begin(), content.end(), isPrintable)) return Latin1ToText(content);
  isHex = true;
  return FormatHex(content);
}

Text FormatPrimitive(uint8_t tag, ByteView content, bool& isHex) {
  isHex = false;
  switch (tag) {
    case kTagBoolean:
      // An empty BOOLEAN has no byte to test; it shows as the raw (empty) value.
      if (content.empty()) return FormatRawValue(content, isHex);
      return FormatBoolean(content[0]);
    case kTagInteger:
      return FormatInteger(content);
    case kTagOid:
      return FormatOID(DecodeOID(content));
    case kTagUtf8String:
      return Utf8ToText(content);
    case 0x12:  // NumericString
    case kTagPrintableString:
    case kTagIa5String:
    case kTagUtcTime:
      return platform().decodeAnsi(content);
    case kTagBmpString:
      return Utf16BeToText(content);
    default:
      return FormatRawValue(content, isHex);
  }
}

void WalkDer(ByteView bytes, DumpLines& lines, bool& isHex, int depth) {
  if (depth > kMaxDepth) throw DerError("DER nesting too deep", DerErrorKind::TooDeep);
  Level level(lines, depth);
  size_t pos = 0;
  while (pos < bytes.size()) {
    const TagLength element = ReadTagLength(bytes, pos);
    const ByteView content = bytes.subspan(element.content, element.length);
    // Entering a nested element first flushes the level with pairing broken, so pending primitives
    // print singly instead of pairing across the nesting.
    if ((element.tag & kConstructed) != 0 || IsEncapsulated(element.tag, content)) {
      level.breakPair();
      level.flush();
      WalkDer(content, lines, isHex, depth + 1);
    } else {
      Text text = FormatPrimitive(element.tag, content, isHex);
      level.add(std::move(text), element.tag == kTagOid);
    }
    pos = element.end();
  }
  level.flush();
}

Text DumpDer(ByteView value, bool& isHex) {
  isHex = false;
  try {
    DumpLines walked;
    WalkDer(value, walked, isHex, 0);
    DumpLines lines;
    for (DumpLine& line : walked) {
      if (!isBlank(line.text)) lines.push_back(std::move(line));
    }
    // Depths are taken relative to the shallowest kept line, so blank outer lines that were
    // dropped leave no leading indent.
    int least = 0;
    if (!lines.empty()) {
      least = std::min_element(lines.begin(), lines.end(), [](const DumpLine& a, const DumpLine& b) {
                return a.depth < b.depth;
              })->depth;
    }
    Text out;
    if (lines.size() == 1) out = std::move(lines[0].text);  // large values are mostly one line
    for (size_t i = 0; i < lines.size() && lines.size() > 1; ++i) {
      if (i != 0) out += u"\r\n";
      out.append(static_cast<size_t>(lines[i].depth - least) * 4, u' ');
      out += lines[i].text;
    }
    // A multi-line dump is text even when its last value fell back to hex.
    isHex = isHex && lines.size() == 1;
    out.resize(trimmedRight(out).size());
    return out;
  } catch (const std::exception&) {
    // Any exception, including nesting past kMaxDepth, gives the hex of the whole value.
    isHex = true;
    return FormatHex(value);
  }
}

}  // namespace asn
