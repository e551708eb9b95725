#pragma once
// The elements of any bytes as a structure viewer lists them: read leniently,
// element by element, so that a file broken anywhere still shows everything
// before the break and the break itself. Nothing is refused: an element whose
// length runs past the bytes is listed with what is there and how much is
// missing, and bytes whose header cannot be read end their level as one run.
//
// The walk is bounded, whatever the bytes claim: nesting by kMaxDepth, the
// elements listed by StructureLimits::maxElements (the siblings after the last
// listed element are only counted, from their headers), so a list of a
// million entries costs a few thousand items and one pass over its headers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decoding/der_reader.h"

namespace asn {

struct StructureLimits {
  size_t maxElements = 2000;
  int maxDepth = kMaxDepth;
};

enum class StructureItemKind {
  Element,     // an element, whole or cut short
  Unreadable,  // bytes whose header does not read; they end their level
  TooDeep,     // the content of an element nested beyond the limit
  More,        // siblings counted but not listed
};

enum class HeaderFault { None, CutShort, BadLength, BadTag };

struct StructureItem {
  StructureItemKind kind = StructureItemKind::Element;
  int depth = 0;
  size_t offset = 0;        // of the tag, or of the first byte of a run
  size_t headerLength = 0;  // tag and length bytes
  size_t length = 0;        // as the header says; for an indefinite length, the content found
  size_t missing = 0;       // bytes the header claims beyond the bytes there are
  bool pastParent = false;  // the missing bytes run past the parent, not past the data
  bool indefinite = false;
  uint8_t tag = 0;          // the first byte
  uint32_t tagNumber = 0;   // the number, also of a multi-byte tag
  bool encapsulates = false;  // an OCTET or BIT STRING whose content is listed as children
  HeaderFault fault = HeaderFault::None;  // why a run is unreadable
  ByteView bytes;           // an element's content as far as it is there; a run's bytes
  size_t count = 0;         // More: how many siblings
  bool countIsLowerBound = false;  // More: counting stopped at an element it could not skip

  // The end of the bytes the item covers in the walked bytes.
  size_t end() const { return offset + headerLength + bytes.size(); }
  bool constructed() const { return (tag & kConstructed) != 0; }
};

// The items in the order a tree shows them (each element before its
// children); offsets are relative to bytes.data().
std::vector<StructureItem> WalkStructure(ByteView bytes, const StructureLimits& limits = {});

// "SEQUENCE", "INTEGER", ...; "[0]", "[APPLICATION 1]", "[PRIVATE 2]" for the
// other classes; "[UNIVERSAL 40]" for a universal number without a name.
std::string TagName(uint8_t firstByte, uint32_t number);

// Whether bytes are exactly one complete DER element with every constructed
// element inside complete too: the test for content that holds an encoding.
bool IsCompleteElement(ByteView bytes, int depth = 0);

}  // namespace asn
