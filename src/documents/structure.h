#pragma once
// The structure document: a file's encodings as they stand, shown element by
// element on the "ASN.1 structure" tab, with the place where the parser of the
// object the file claims to be stopped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decoding/der_reader.h"

namespace zentrova {

// Where a parser stopped, in the bytes of one part, and its complaint in words.
struct TStructureMark {
  // The first byte the parser could not take; none when its complaint has no
  // place in these bytes (a value refused as a whole).
  std::optional<size_t> Offset;
  // An element was missing: the parser stopped at the end of the content that
  // lacked it, at [ContentOffset, ContentOffset + ContentLength).
  bool Missing = false;
  size_t ContentOffset = 0;
  size_t ContentLength = 0;
  std::wstring Words;
};

struct TStructurePart {
  std::wstring Caption;  // "PEM block 2: CERTIFICATE"; empty for a file that is one encoding
  asn::Bytes DER;
  std::optional<TStructureMark> Mark;
};

class TStructure {
 public:
  uint32_t FormatType = 1;  // how the file holds the parts: 1 binary, 2 Base64, 3 ASCII hex
  std::vector<TStructurePart> Parts;
};

// The mark of a parser's error in the bytes it read.
TStructureMark MarkOfError(const asn::DerError& error, asn::ByteView bytes);

// "Parse error at offset 15: unexpected tag (expected SEQUENCE, found [0])".
std::wstring ParseErrorWords(const asn::DerError& error, std::optional<size_t> offset);

}  // namespace zentrova
