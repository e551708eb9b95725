#pragma once
// A cursor over DER (and, where asked, BER) bytes that cannot read past the end
// of the value it is in.
//
// Every read consumes one element from the front and checks its length against
// the bytes that are really there before anything else happens; a nested reader
// covers exactly one element's content, so a lying inner length can never reach
// into the parent's bytes. Nesting is limited (kMaxDepth): a file of ten
// thousand nested SEQUENCEs is a DerError, not a stack overflow.
//
//   DerReader cert(bytes);
//   DerReader tbs = cert.readSequence().readSequence();
//   auto version = tbs.readOptional(0xA0);      // [0] EXPLICIT
//   auto serial = tbs.read(kTagInteger).content;
//
// Errors are exceptions (DerError): the callers that show values catch them and
// fall back to hexadecimal; the object parsers let them fail that one object.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace asn {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// Why bytes are not what the reader expected.
enum class DerErrorKind {
  ShortData,      // an element, its length or its content runs past the end of the bytes
  BadLength,      // a length field refused: over four bytes, or indefinite where DER is read
  UnexpectedTag,  // another tag than the one expected (expectedTag() and actualTag() tell which)
  ExtraData,      // bytes after the last element
  TooDeep,        // nesting beyond kMaxDepth
  BadValue,       // a value that is not one of its type, or a structure that is not what it claims
};

const char* derErrorKindName(DerErrorKind kind);

class DerError : public std::runtime_error {
 public:
  explicit DerError(const std::string& what, DerErrorKind kind = DerErrorKind::BadValue)
      : std::runtime_error(what), kind_(kind) {}
  explicit DerError(const char* what, DerErrorKind kind = DerErrorKind::BadValue)
      : std::runtime_error(what), kind_(kind) {}
  // An UnexpectedTag error; expected 0 stands for "a tag of one byte".
  static DerError unexpectedTag(uint8_t expected, uint8_t actual);

  DerErrorKind kind() const { return kind_; }
  uint8_t expectedTag() const { return expected_; }
  uint8_t actualTag() const { return actual_; }

  // Where the bytes broke, so that a viewer can point at it: the first byte the
  // reader could not take, and the bytes of the value it was reading in (an
  // element missing at their end points just past them). Null when the
  // failure has no place in the input (a value refused as a whole).
  const uint8_t* position() const { return position_; }
  ByteView within() const { return within_; }
  void setPlace(const uint8_t* position, ByteView within) {
    position_ = position;
    within_ = within;
  }

 private:
  DerErrorKind kind_;
  uint8_t expected_ = 0;
  uint8_t actual_ = 0;
  const uint8_t* position_ = nullptr;
  ByteView within_;
};

inline constexpr uint8_t kTagBoolean = 0x01;
inline constexpr uint8_t kTagInteger = 0x02;
inline constexpr uint8_t kTagBitString = 0x03;
inline constexpr uint8_t kTagOctetString = 0x04;
inline constexpr uint8_t kTagNull = 0x05;
inline constexpr uint8_t kTagOid = 0x06;
inline constexpr uint8_t kTagEnumerated = 0x0A;
inline constexpr uint8_t kTagUtf8String = 0x0C;
inline constexpr uint8_t kTagPrintableString = 0x13;
inline constexpr uint8_t kTagT61String = 0x14;
inline constexpr uint8_t kTagIa5String = 0x16;
inline constexpr uint8_t kTagUtcTime = 0x17;
inline constexpr uint8_t kTagGeneralizedTime = 0x18;
inline constexpr uint8_t kTagBmpString = 0x1E;
inline constexpr uint8_t kTagSequence = 0x30;
inline constexpr uint8_t kTagSet = 0x31;

inline constexpr uint8_t kConstructed = 0x20;
inline constexpr uint8_t kContextSpecific = 0x80;

// [n] with the constructed bit: EXPLICIT tagging and IMPLICIT SEQUENCE/SET.
constexpr uint8_t contextTag(unsigned number, bool constructed = true) {
  return static_cast<uint8_t>(kContextSpecific | (constructed ? kConstructed : 0) | (number & 0x1F));
}

inline constexpr int kMaxDepth = 64;

// How strictly elements are read.
// DefiniteLengths is DER's shape, not all of DER's rules: definite lengths
// only and primitive strings, but a length may use more bytes than it needs
// ("04 81 01 00", "04 82 00 01 00"). The platform's decoder opens such
// encodings, and users compare what this shows with what it shows, so they
// open here too; a length field longer than four bytes is still refused.
// Ber adds indefinite lengths (constructed elements only) and constructed
// OCTET STRINGs.
// Lenient reads what a dump must show: any tag byte (a multi-byte tag number
// as its first byte), and an indefinite length as an empty content. Lengths
// and nesting are checked as strictly as ever.
enum class Encoding { DefiniteLengths, Ber, Lenient };

class DerReader;

struct Element {
  uint8_t tag = 0;
  ByteView content;  // for BER indefinite lengths: the inner elements, without the end-of-contents
  ByteView whole;    // tag, length and content (and end-of-contents) as they stand in the input
  bool indefinite = false;
  int depth = 0;
  Encoding encoding = Encoding::DefiniteLengths;

  bool constructed() const { return (tag & kConstructed) != 0; }
  // A reader over the content, one level deeper.
  DerReader reader() const;
};

class DerReader {
 public:
  explicit DerReader(ByteView bytes, Encoding encoding = Encoding::DefiniteLengths, int depth = 0);

  bool empty() const { return pos_ >= bytes_.size(); }
  size_t remaining() const { return bytes_.size() - pos_; }
  ByteView rest() const { return bytes_.subspan(pos_); }
  int depth() const { return depth_; }
  Encoding encoding() const { return encoding_; }

  // The tag of the next element; DerError when there is none.
  uint8_t peekTag() const;
  bool nextIs(uint8_t tag) const { return !empty() && bytes_[pos_] == tag; }

  Element read();
  Element read(uint8_t expectedTag);
  // One element whose tag number may also be of the multi-byte form (tag
  // then holds its first byte only): the value of an open type (ANY), which
  // is kept as its bytes and never re-encoded. Everywhere else such a tag is
  // refused, since nothing we parse is tagged that way.
  Element readOpenType();
  std::optional<Element> readOptional(uint8_t tag);
  // Reads a SEQUENCE (or SET) and returns a reader over its content.
  DerReader readSequence() { return read(kTagSequence).reader(); }
  DerReader readSet() { return read(kTagSet).reader(); }

  // Typed reads of common primitives.
  ByteView readIntegerBytes();             // content bytes, most significant first
  std::string readOid();                   // dotted text
  bool readBoolean();
  // A BIT STRING's bytes after the unused-bits count; the count goes to unusedBits.
  ByteView readBitString(unsigned* unusedBits = nullptr);
  // An OCTET STRING, also the BER constructed form (its pieces joined).
  Bytes readOctetString();

  void skip() { (void)read(); }
  // Moves past count bytes the caller has read another way (a run of elements
  // it checked itself); DerError when fewer remain.
  void skipBytes(size_t count);
  void expectEnd() const;

 private:
  Element readAt(size_t& pos, bool multiByteTag = false) const;
  size_t findEndOfContents(size_t start, int depth) const;

  ByteView bytes_;
  size_t pos_ = 0;
  Encoding encoding_;
  int depth_;
};

// Reads exactly one element that must fill the bytes; DerError otherwise.
Element readSingle(ByteView bytes, Encoding encoding = Encoding::DefiniteLengths);
// Appends a tag and a definite length in the shortest form.
void AppendHeader(Bytes& out, uint8_t tag, size_t length);
// The same for a SEQUENCE, as a reader over its content.
DerReader readSingleSequence(ByteView bytes);

// Dotted text of an OBJECT IDENTIFIER's content; DerError when malformed
// (empty, a subidentifier running off the end, or one above 32 bits). The one
// OID decoder: the dump and the value decoders use it too.
std::string oidFromContent(ByteView content);
// One base-128 subidentifier at position (advanced past it), up to 32 bits.
uint32_t ReadBase128(ByteView bytes, size_t& position);
// The DER content of a dotted OID; DerError when it is not one.
Bytes oidToContent(const std::string& dotted);

}  // namespace asn
