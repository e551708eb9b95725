/*
 * Reads DER, BER and lenient encodings one element at a time. Every read of a tag and length goes
 * through readAt, which checks them against the bytes present and returns an Element whose content
 * and whole are views into the input. Nested content is read by a new DerReader one depth deeper,
 * created by Element::reader or findEndOfContents, so the depth limit holds for every path.
 * Failures throw DerError with a kind and, through failAt or placedAt, a pointer to where reading
 * stopped. The same file writes shortest-form headers and converts OIDs between content bytes and
 * dotted text, both limited to 32-bit arcs.
 */
#include "decoding/der_reader.h"

namespace asn {

namespace {

// Throws without a place, so position() stays null and a surrounding placedAt can still attach the
// element's start.
[[noreturn]] void fail(const char* what, DerErrorKind kind = DerErrorKind::BadValue) { throw DerError(what, kind); }

// The same with the place where the bytes broke.
[[noreturn]] void failAt(ByteView within, size_t position, const char* what,
                         DerErrorKind kind = DerErrorKind::BadValue) {
  DerError error(what, kind);
  // position points into within, so a viewer can get the offset as position minus within.data().
  error.setPlace(within.data() + position, within);
  throw error;
}

// Places an error of a typed read at its element, unless it has a place already.
template <typename Read>
auto placedAt(const Element& element, ByteView within, Read read) {
  try {
    return read();
  } catch (DerError& error) {
    // Only an error without a place gets the element's start; an inner failAt has already pointed
    // nearer the fault, and oidFromContent's empty-content fail is one that arrives without a
    // place.
    if (!error.position()) error.setPlace(element.whole.data(), within);
    throw;
  }
}

}  // namespace

const char* derErrorKindName(DerErrorKind kind) {
  switch (kind) {
    case DerErrorKind::ShortData: return "short data";
    case DerErrorKind::BadLength: return "bad length";
    case DerErrorKind::UnexpectedTag: return "unexpected tag";
    case DerErrorKind::ExtraData: return "extra data";
    case DerErrorKind::TooDeep: return "too deep";
    case DerErrorKind::BadValue: return "bad value";
  }
  // Reached only for a value outside the enumerators, since every listed kind returns above.
  return "unknown";
}

DerError DerError::unexpectedTag(uint8_t expected, uint8_t actual) {
  // expected 0 is how readAt reports a multi-byte tag it may not read, hence the different
  // message.
  DerError error(expected ? "DER: unexpected tag" : "DER: multi-byte tag numbers are not supported",
                 DerErrorKind::UnexpectedTag);
  error.expected_ = expected;
  error.actual_ = actual;
  return error;
}

DerReader Element::reader() const {
  // Checked here rather than left to the constructor so that the error points at this element's
  // bytes.
  if (depth + 1 > kMaxDepth) failAt(whole, 0, "DER nesting too deep", DerErrorKind::TooDeep);
  return DerReader(content, encoding, depth + 1);
}

DerReader::DerReader(ByteView bytes, Encoding encoding, int depth)
    : bytes_(bytes), encoding_(encoding), depth_(depth) {
  if (depth_ > kMaxDepth) fail("DER nesting too deep", DerErrorKind::TooDeep);
}

uint8_t DerReader::peekTag() const {
  if (empty()) failAt(bytes_, pos_, "DER: no element where one is required", DerErrorKind::ShortData);
  return bytes_[pos_];
}

// Reads the element at pos and moves pos past it. Only lengths of up to four
// bytes are accepted: nothing this program reads is 4 GB, and a longer length
// field is a crafted file. A multi-byte tag number, where allowed, is read as
// DER writes it: at least 31, without leading zero groups, and (our limit)
// fitting 32 bits.
Element DerReader::readAt(size_t& pos, bool multiByteTag) const {
  const size_t start = pos;
  const size_t size = bytes_.size();
  if (pos >= size) failAt(bytes_, pos, "DER: element expected", DerErrorKind::ShortData);
  const uint8_t tag = bytes_[pos++];
  // Lenient skips this block, so the byte after a 0x1F tag byte is taken as the length.
  if ((tag & 0x1F) == 0x1F && encoding_ != Encoding::Lenient) {
    if (!multiByteTag) {
      DerError error = DerError::unexpectedTag(0, tag);
      error.setPlace(bytes_.data() + start, bytes_);
      throw error;
    }
    // A first subsequent byte of 0x80 is a zero group that still has its continuation bit set.
    if (pos < size && bytes_[pos] == 0x80) failAt(bytes_, start, "DER: tag number with a leading zero group");
    uint64_t number = 0;
    do {
      if (pos >= size) failAt(bytes_, start, "DER: tag number cut short", DerErrorKind::ShortData);
      number = number << 7 | (bytes_[pos] & 0x7F);
      // Checked after every shift, so number never exceeds 39 bits and cannot overflow.
      if (number > 0xFFFFFFFFull) failAt(bytes_, start, "DER: tag number too large");
    } while (bytes_[pos++] & 0x80);
    // For example, 1F 1E encodes 30, which the one-byte form can hold, so it is refused.
    if (number < 0x1F) failAt(bytes_, start, "DER: tag number in the multi-byte form below 31");
  }
  if (pos >= size) failAt(bytes_, start, "DER: length missing", DerErrorKind::ShortData);
  const uint8_t first = bytes_[pos++];
  Element element;
  element.tag = tag;
  element.depth = depth_;
  element.encoding = encoding_;
  if (first < 0x80) {
    // Written as first > size - pos so that the sum cannot overflow; pos is at most size because
    // of the check at 91.
    if (first > size - pos) failAt(bytes_, start, "DER: length beyond the data", DerErrorKind::ShortData);
    element.content = bytes_.subspan(pos, first);
    pos += first;
  } else if (first == 0x80 && encoding_ == Encoding::Lenient) {
    element.content = bytes_.subspan(pos, 0);
  } else if (first == 0x80) {
    // DefiniteLengths refuses every indefinite length, and Ber refuses it on a primitive tag.
    if (encoding_ != Encoding::Ber || (tag & kConstructed) == 0) failAt(bytes_, start, "DER: indefinite length", DerErrorKind::BadLength);
    const size_t contentStart = pos;
    const size_t eoc = findEndOfContents(pos, depth_ + 1);
    element.content = bytes_.subspan(contentStart, eoc - contentStart);
    element.indefinite = true;
    // Steps over the two end-of-contents bytes, so whole includes them while content does not.
    pos = eoc + 2;
  } else {
    const unsigned count = first & 0x7F;
    // Lengths with more bytes than needed pass: in 04 82 00 01 00, count is 2 and the length is 1.
    if (count > 4) failAt(bytes_, start, "DER: length field too long", DerErrorKind::BadLength);
    if (count > size - pos) failAt(bytes_, start, "DER: length field cut short", DerErrorKind::ShortData);
    uint64_t length = 0;
    for (unsigned i = 0; i < count; ++i) length = (length << 8) | bytes_[pos++];
    // With at most four bytes the length fits 32 bits, and the comparison with size - pos rejects
    // any length that runs past the data.
    if (length > size - pos) failAt(bytes_, start, "DER: length beyond the data", DerErrorKind::ShortData);
    element.content = bytes_.subspan(pos, static_cast<size_t>(length));
    pos += static_cast<size_t>(length);
  }
  element.whole = bytes_.subspan(start, pos - start);
  return element;
}

// Position of the end-of-contents octets that close an indefinite element whose
// content starts at start. Nested elements are skipped with the same depth limit.
size_t DerReader::findEndOfContents(size_t start, int depth) const {
  if (depth > kMaxDepth) fail("DER nesting too deep", DerErrorKind::TooDeep);
  // The inner reader covers the same bytes_, so positions stay valid in the parent. A nested
  // indefinite element recurses through readAt with depth + 1, and the check at 127 bounds that
  // recursion.
  DerReader inner(bytes_, encoding_, depth);
  inner.pos_ = start;
  while (true) {
    if (inner.remaining() < 2) failAt(bytes_, inner.pos_, "DER: end-of-contents missing", DerErrorKind::ShortData);
    // Tested before readAt, which would otherwise read 00 00 as an ordinary element with tag 0 and
    // length 0.
    if (bytes_[inner.pos_] == 0 && bytes_[inner.pos_ + 1] == 0) return inner.pos_;
    (void)inner.readAt(inner.pos_);
  }
}

Element DerReader::read() { return readAt(pos_); }

void DerReader::skipBytes(size_t count) {
  // The error points just past the bytes, where the missing data would have been.
  if (count > remaining()) failAt(bytes_, bytes_.size(), "DER: skipped past the end", DerErrorKind::ShortData);
  pos_ += count;
}

Element DerReader::readOpenType() { return readAt(pos_, true); }

Element DerReader::read(uint8_t expectedTag) {
  if (peekTag() != expectedTag) {
    DerError error = DerError::unexpectedTag(expectedTag, peekTag());
    error.setPlace(bytes_.data() + pos_, bytes_);
    throw error;
  }
  return readAt(pos_);
}

std::optional<Element> DerReader::readOptional(uint8_t tag) {
  if (!nextIs(tag)) return std::nullopt;
  return readAt(pos_);
}

ByteView DerReader::readIntegerBytes() {
  const Element e = read(kTagInteger);
  // pos_ minus whole.size() gives the element's start, because read has just moved pos_ past it.
  if (e.content.empty()) failAt(bytes_, pos_ - e.whole.size(), "DER: empty INTEGER");
  return e.content;
}

std::string DerReader::readOid() {
  const Element e = read(kTagOid);
  return placedAt(e, bytes_, [&] { return oidFromContent(e.content); });
}

bool DerReader::readBoolean() {
  const Element e = read(kTagBoolean);
  if (e.content.size() != 1) failAt(bytes_, pos_ - e.whole.size(), "DER: BOOLEAN of wrong size");
  // Any nonzero byte reads as true.
  return e.content[0] != 0;
}

ByteView DerReader::readBitString(unsigned* unusedBits) {
  const Element e = read(kTagBitString);
  // The first content byte counts the unused bits in the last byte. For 03 02 06 40, unusedBits
  // becomes 6 and the view is {40}.
  if (e.content.empty() || e.content[0] > 7) failAt(bytes_, pos_ - e.whole.size(), "DER: malformed BIT STRING");
  if (unusedBits) *unusedBits = e.content[0];
  return e.content.subspan(1);
}

Bytes DerReader::readOctetString() {
  const uint8_t tag = peekTag();
  if (tag == kTagOctetString) {
    const Element e = read();
    return Bytes(e.content.begin(), e.content.end());
  }
  // The constructed form is accepted only under Ber; in any other mode it is an unexpected tag.
  if (tag != (kTagOctetString | kConstructed) || encoding_ != Encoding::Ber) {
    DerError error = DerError::unexpectedTag(kTagOctetString, tag);
    error.setPlace(bytes_.data() + pos_, bytes_);
    throw error;
  }
  // BER splits long strings into pieces, possibly nested.
  DerReader pieces = read().reader();
  Bytes joined;
  while (!pieces.empty()) {
    // A piece may itself be constructed; each level goes through reader(), which keeps the nesting
    // within kMaxDepth.
    Bytes piece = pieces.readOctetString();
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  return joined;
}

void DerReader::expectEnd() const {
  if (!empty()) failAt(bytes_, pos_, "DER: data after the last element", DerErrorKind::ExtraData);
}

Element readSingle(ByteView bytes, Encoding encoding) {
  DerReader reader(bytes, encoding);
  Element element = reader.read();
  reader.expectEnd();
  return element;
}

void AppendHeader(Bytes& out, uint8_t tag, size_t length) {
  out.push_back(tag);
  if (length < 0x80) {
    out.push_back(static_cast<uint8_t>(length));
    return;
  }
  size_t count = 0;
  // Counts the bytes the length needs. For example, 300 is 0x012C, which gives count 2 and the
  // header bytes 82 01 2C.
  for (size_t rest = length; rest != 0; rest >>= 8) ++count;
  out.push_back(static_cast<uint8_t>(0x80 | count));
  for (size_t i = count; i-- > 0;) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

DerReader readSingleSequence(ByteView bytes) {
  const Element element = readSingle(bytes);
  if (element.tag != kTagSequence) {
    DerError error = DerError::unexpectedTag(kTagSequence, element.tag);
    error.setPlace(bytes.data(), bytes);
    throw error;
  }
  return element.reader();
}

uint32_t ReadBase128(ByteView bytes, size_t& position) {
  const size_t start = position;
  uint64_t value = 0;
  while (true) {
    if (position >= bytes.size()) failAt(bytes, start, "DER: OBJECT IDENTIFIER cut short");
    const uint8_t byte = bytes[position++];
    value = (value << 7) | (byte & 0x7F);
    if (value > 0xFFFFFFFFull) failAt(bytes, start, "DER: OBJECT IDENTIFIER arc too large");
    // A clear top bit marks the last byte of the subidentifier.
    if ((byte & 0x80) == 0) return static_cast<uint32_t>(value);
  }
}

std::string oidFromContent(ByteView content) {
  // This fail has no place; readOid's placedAt attaches the element's start.
  if (content.empty()) fail("DER: empty OBJECT IDENTIFIER");
  std::string text;
  size_t pos = 0;
  bool first = true;
  while (pos < content.size()) {
    const uint64_t value = ReadBase128(content, pos);
    if (first) {
      // The first subidentifier holds two arcs. 42 gives 1.2, and every value from 80 up goes to
      // arc 2, so 100 gives 2.20.
      const uint64_t arc0 = value < 40 ? 0 : value < 80 ? 1 : 2;
      text = std::to_string(arc0) + "." + std::to_string(value - arc0 * 40);
      first = false;
    } else {
      text += "." + std::to_string(value);
    }
  }
  return text;
}

Bytes oidToContent(const std::string& dotted) {
  std::vector<uint64_t> arcs;
  uint64_t value = 0;
  bool digits = false;
  // The appended '.' pushes the last arc through the same path, so an empty string or "1..2" fails
  // because it has no digits.
  for (char c : dotted + ".") {
    if (c == '.') {
      if (!digits) fail("not a dotted OID");
      arcs.push_back(value);
      value = 0;
      digits = false;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<uint64_t>(c - '0');
      if (value > 0xFFFFFFFFull) fail("OID arc too large");
      digits = true;
    } else {
      fail("not a dotted OID");
    }
  }
  // Under roots 0 and 1, the second arc must be below 40, or the decoder would read it back under
  // a different root.
  if (arcs.size() < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40)) fail("not a dotted OID");
  Bytes out;
  auto put = [&out](uint64_t v) {
    uint8_t groups[10];
    int n = 0;
    // The 7-bit groups are collected low first, then written high first with continuation bits.
    // For example, 840 is 6·128+72, which gives 86 48.
    do {
      groups[n++] = static_cast<uint8_t>(v & 0x7F);
      v >>= 7;
    } while (v != 0);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
  };
  put(arcs[0] * 40 + arcs[1]);
  for (size_t i = 2; i < arcs.size(); ++i) put(arcs[i]);
  return out;
}

}  // namespace asn
