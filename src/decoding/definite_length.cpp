/*
 * Re-encodes a BER element with definite lengths in two passes. measure walks the tree depth-first
 * and records each constructed element's content length in a vector. write then walks in the same
 * order and takes those lengths by position through next_, so both walks must visit constructed
 * elements identically. A constructed OCTET STRING is joined into one primitive and sized from the
 * joined content.
 */
#include "decoding/definite_length.h"

namespace asn {

namespace {

constexpr uint8_t kConstructedOctetString = kTagOctetString | kConstructed;

// Lengths below 0x80 take one byte; longer ones take a count byte plus their significant bytes, so
// 300 needs 1 + 2 = 3.
size_t lengthFieldSize(size_t length) {
  size_t size = 1;
  if (length >= 0x80)
    for (size_t rest = length; rest != 0; rest >>= 8) ++size;
  return size;
}

// Two walks over the elements: the first measures every constructed element's
// new content length (kept in walk order), the second writes; no element is
// copied on the way, whatever the nesting.
class DefiniteEncoder {
 public:
  size_t measure(const Element& element) {
    if (element.tag == kConstructedOctetString) return encodedSize(joined(element).size());
    if (!element.constructed()) return encodedSize(element.content.size());
    // The slot is reserved before recursing, so a parent's length precedes its children's,
    // matching the order in which write emits headers.
    const size_t slot = contentLengths_.size();
    contentLengths_.push_back(0);
    size_t length = 0;
    DerReader children = element.reader();
    while (!children.empty()) length += measure(children.read());
    contentLengths_[slot] = length;
    return encodedSize(length);
  }

  void write(const Element& element, Bytes& out) {
    if (element.tag == kConstructedOctetString) {
      const Bytes value = joined(element);
      AppendHeader(out, kTagOctetString, value.size());
      out.insert(out.end(), value.begin(), value.end());
    } else if (!element.constructed()) {
      AppendHeader(out, element.tag, element.content.size());
      out.insert(out.end(), element.content.begin(), element.content.end());
    } else {
      AppendHeader(out, element.tag, contentLengths_[next_++]);
      DerReader children = element.reader();
      while (!children.empty()) write(children.read(), out);
    }
  }

 private:
  static size_t encodedSize(size_t length) { return 1 + lengthFieldSize(length) + length; }
  static Bytes joined(const Element& element) {
    return DerReader(element.whole, Encoding::Ber, element.depth).readOctetString();
  }

  std::vector<size_t> contentLengths_;
  size_t next_ = 0;
};

}  // namespace

Bytes DefiniteLengthCopy(ByteView ber) {
  const Element element = readSingle(ber, Encoding::Ber);
  DefiniteEncoder encoder;
  Bytes out;
  // measure must run before write because it fills the lengths that write reads; its total sizes
  // the reserved buffer.
  out.reserve(encoder.measure(element));
  encoder.write(element, out);
  return out;
}

}  // namespace asn
