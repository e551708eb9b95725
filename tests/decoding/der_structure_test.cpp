// The lenient structure walk and the places of the reader's errors.

#include "decoding/der_structure.h"

#include <gtest/gtest.h>

#include "decoding/der_builder.h"

using namespace asn;
using namespace asn::testing;

namespace {

// One line per item: depth, kind, offset and what it says.
std::vector<std::string> shapes(const std::vector<StructureItem>& items) {
  std::vector<std::string> out;
  for (const StructureItem& item : items) {
    // Depth indents two spaces per level and the offset comes first, so a change in walk order or
    // offsets shows as a different line.
    std::string line = std::string(static_cast<size_t>(item.depth) * 2, ' ') + std::to_string(item.offset) + " ";
    switch (item.kind) {
      case StructureItemKind::Element:
        // An indefinite element prints no length. missing counts the bytes its length promised
        // beyond those present, and past parent marks bytes that would overrun the enclosing
        // element rather than the input.
        line += TagName(item.tag, item.tagNumber) + " h" + std::to_string(item.headerLength) +
                (item.indefinite ? " indefinite" : " l" + std::to_string(item.length));
        if (item.missing) line += " missing " + std::to_string(item.missing) + (item.pastParent ? " past parent" : "");
        if (item.encapsulates) line += " encapsulates";
        break;
      case StructureItemKind::Unreadable: line += "unreadable " + std::to_string(item.bytes.size()); break;
      case StructureItemKind::TooDeep: line += "too deep " + std::to_string(item.bytes.size()); break;
      case StructureItemKind::More:
        // The plus marks a count the walk stopped short of finishing, so the true number may be
        // higher.
        line += "more " + std::to_string(item.count) + (item.countIsLowerBound ? "+" : "");
        break;
    }
    out.push_back(line);
  }
  return out;
}

// Turns a brace list into Bytes so it can sit among the builder calls.
Bytes bytesOf(std::initializer_list<uint8_t> list) { return Bytes(list); }

}  // namespace

TEST(DerStructure, WalksWhatIsThereAndSaysWhatIsNot) {
  const Bytes whole = seq({tlv(kTagInteger, {1, 2}), seq({oid("2.5.4.3"), nul()})});
  // Dropping three bytes removes the NULL and the OID's last content byte. Each still-open element
  // reports its lack: 3 for both SEQUENCEs, 1 for the OID.
  Bytes cut(whole.begin(), whole.end() - 3);                          // the OID cut short
  // The OCTET STRING claims 5, but its SEQUENCE has only 1 byte left for it, hence missing 4 and
  // past parent.
  const Bytes past = seq({tlv(kTagInteger, {1}), bytesOf({0x04, 0x05, 0xAA})});  // an inner length past its parent
  // The five-byte length cannot be read, so the SEQUENCE's eight content bytes become one
  // unreadable run.
  const Bytes longLength = seq({bytesOf({0x04, 0x85, 0, 0, 0, 0, 1, 0xAA})});
  const Bytes indefinite = bytesOf({0x30, 0x80, 0x02, 0x01, 0x07, 0x00, 0x00, 0x05, 0x00});
  const Bytes unclosed = bytesOf({0x30, 0x80, 0x02, 0x01, 0x07});
  // 9F 81 00 is a context-class tag numbered 128 in a two-byte number field, so its header, with
  // one length byte, is 4 bytes.
  const Bytes multiByteTag = bytesOf({0x30, 0x05, 0x9F, 0x81, 0x00, 0x01, 0x2A});
  const struct {
    const char* name;
    Bytes bytes;
    std::vector<std::string> items;
  } cases[] = {
      {"whole", whole,
       {"0 SEQUENCE h2 l13", "  2 INTEGER h2 l2", "  6 SEQUENCE h2 l7", "    8 OBJECT IDENTIFIER h2 l3",
        "    13 NULL h2 l0"}},
      {"cut short", cut,
       {"0 SEQUENCE h2 l13 missing 3", "  2 INTEGER h2 l2", "  6 SEQUENCE h2 l7 missing 3",
        "    8 OBJECT IDENTIFIER h2 l3 missing 1"}},
      {"past its parent", past, {"0 SEQUENCE h2 l6", "  2 INTEGER h2 l1", "  5 OCTET STRING h2 l5 missing 4 past parent"}},
      {"length of five bytes", longLength, {"0 SEQUENCE h2 l8", "  2 unreadable 8"}},
      {"indefinite", indefinite,
       {"0 SEQUENCE h2 indefinite", "  2 INTEGER h2 l1", "  5 END OF CONTENTS h2 l0", "7 NULL h2 l0"}},
      {"end-of-contents missing", unclosed, {"0 SEQUENCE h2 indefinite missing 2", "  2 INTEGER h2 l1"}},
      {"multi-byte tag", multiByteTag, {"0 SEQUENCE h2 l5", "  2 [128] h4 l1"}},
      {"header cut short", bytesOf({0x30, 0x03, 0x02}), {"0 SEQUENCE h2 l3 missing 2", "  2 unreadable 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shapes(WalkStructure(c.bytes)), c.items);
  }
}

TEST(DerStructure, StringsThatHoldAnEncodingOpen) {
  // An OCTET STRING whose content reads as an element is marked encapsulates, and that element is
  // listed one level deeper.
  const Bytes keyIdentifier = tlv(kTagOctetString, tlv(kTagOctetString, {1, 2, 3, 4}));
  // The BIT STRING's first content byte counts unused bits, so the SEQUENCE inside starts at 3,
  // one past the header.
  const Bytes publicKey = tlv(kTagBitString, cat({bytesOf({0}), seq({tlv(kTagInteger, {5})})}));
  // An EC point starts with 04, the tag of an OCTET STRING: a BIT STRING only
  // opens onto a constructed element.
  const Bytes point = tlv(kTagBitString, bytesOf({0, 0x04, 0x02, 0x11, 0x22}));
  // 30 05 promises five bytes but only 01 follows, so no inner element is shown and no
  // encapsulates mark is set.
  const Bytes plain = tlv(kTagOctetString, bytesOf({0x30, 0x05, 0x01}));  // claims more than it holds
  EXPECT_EQ(shapes(WalkStructure(keyIdentifier)), (std::vector<std::string>{"0 OCTET STRING h2 l6 encapsulates",
                                                                            "  2 OCTET STRING h2 l4"}));
  EXPECT_EQ(shapes(WalkStructure(publicKey)),
            (std::vector<std::string>{"0 BIT STRING h2 l6 encapsulates", "  3 SEQUENCE h2 l3", "    5 INTEGER h2 l1"}));
  EXPECT_EQ(shapes(WalkStructure(point)), std::vector<std::string>{"0 BIT STRING h2 l5"});
  EXPECT_EQ(shapes(WalkStructure(plain)), std::vector<std::string>{"0 OCTET STRING h2 l3"});
}

TEST(DerStructure, ElementsAndNestingAreBounded) {
  Bytes many;
  // 100000 NULLs in one SEQUENCE with maxElements 50 give the SEQUENCE, 49 NULLs, then one More
  // item counting the 100000-49 not listed.
  for (int i = 0; i < 100000; ++i) many.insert(many.end(), {kTagNull, 0});
  const Bytes list = tlv(kTagSequence, many);
  const std::vector<StructureItem> items = WalkStructure(list, {.maxElements = 50});
  ASSERT_EQ(items.size(), 51u);
  EXPECT_EQ(items.back().kind, StructureItemKind::More);
  EXPECT_EQ(items.back().count, 100000u - 49);

  // With 200 SEQUENCEs around a NULL, the walk lists kMaxDepth+1 elements at depths 0 to
  // kMaxDepth, then one TooDeep item a level deeper.
  Bytes deep = nul();
  for (int i = 0; i < 200; ++i) deep = tlv(kTagSequence, deep);
  const std::vector<StructureItem> nested = WalkStructure(deep);
  EXPECT_EQ(nested.size(), static_cast<size_t>(kMaxDepth) + 2);
  EXPECT_EQ(nested.back().kind, StructureItemKind::TooDeep);
  EXPECT_EQ(nested.back().depth, kMaxDepth + 1);
}

TEST(DerStructure, TagNames) {
  // Named universal tags print their name. Other classes print a bracketed number, the context
  // class with no class word, and universal 15, which has no name here, as [UNIVERSAL 15].
  EXPECT_EQ(TagName(0x30, 16), "SEQUENCE");
  EXPECT_EQ(TagName(0xA3, 3), "[3]");
  EXPECT_EQ(TagName(0x61, 1), "[APPLICATION 1]");
  EXPECT_EQ(TagName(0xC2, 2), "[PRIVATE 2]");
  EXPECT_EQ(TagName(0x0F, 15), "[UNIVERSAL 15]");
}

// The reader's errors say where the bytes broke: the first byte it could not
// take, and for a missing element the end of the content that lacks it.
TEST(DerReader, ErrorsCarryTheirPlace) {
  // 30 05 | 02 01 01 | 31 00: the INTEGER sits at offset 2, the SET at 5, and the sequence content
  // ends at 7.
  const Bytes bytes = seq({tlv(kTagInteger, {1}), tlv(kTagSet, {})});
  const struct {
    const char* name;
    void (*read)(ByteView);
    size_t position;
    bool atContentEnd;
  } cases[] = {
      {"unexpected tag", [](ByteView b) { DerReader(b).readSequence().readSequence(); }, 2, false},
      {"missing element",
       [](ByteView b) {
         // After both elements are skipped nothing is left, so the error points at 7, the end of
         // the content searched.
         DerReader seq = DerReader(b).readSequence();
         seq.skip();
         seq.skip();
         seq.read();
       },
       7, true},
      {"extra data",
       [](ByteView b) {
         // Skipping only the INTEGER leaves the SET at 5, where expectEnd reports the extra data.
         DerReader seq = DerReader(b).readSequence();
         seq.skip();
         seq.expectEnd();
       },
       5, false},
      // Where the subidentifier that runs off the end starts.
      {"bad OID", [](ByteView b) { DerReader(b.subspan(2)).readOid(); }, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes input = bytes;
    // The bad OID needs its own input: two padding bytes, then 06 02 2A 86, so the unfinished
    // subidentifier 86 is at 5. The reader gets subspan(2), yet the position is counted from
    // input's start.
    if (std::string(c.name) == "bad OID") input = cat({bytesOf({0, 0}), tlv(kTagOid, {0x2A, 0x86})});
    try {
      c.read(input);
      ADD_FAILURE() << "no error";
    } catch (const DerError& error) {
      ASSERT_NE(error.position(), nullptr);
      // position is a pointer into the caller's buffer, so the offset comes from subtracting
      // input.data().
      EXPECT_EQ(static_cast<size_t>(error.position() - input.data()), c.position);
      const ByteView within = error.within();
      // Only a missing element has its position at the end of within(), the content it was sought
      // in.
      EXPECT_EQ(error.position() == within.data() + within.size(), c.atContentEnd);
    }
  }
}
