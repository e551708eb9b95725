/*
 * Runs DerReader and the free helpers readSingle, oidFromContent and oidToContent over hand-built
 * bytes, checking what they read and, through derErrorKindOf, which DerErrorKind each refusal
 * carries. A DerReader is built over a byte span and consumed in order. read, readSequence,
 * readOpenType and the typed readers each take the next element, and expectEnd demands that
 * nothing is left. readSequence hands back a child reader bounded by that element's content. The
 * Encoding argument chooses strict DER, Ber (indefinite lengths, constructed strings) or Lenient
 * reading. Several tests check that deep nesting and inner lengths that overrun their parent are
 * stopped.
 */
#include "decoding/der_reader.h"

#include <gtest/gtest.h>

#include <optional>

#include "decoding/der_error_kind.h"

using asn::Bytes;
using asn::DerError;
using asn::DerErrorKind;
using asn::DerReader;
using asn::testing::derErrorKindOf;

TEST(DerReader, ReadsNestedSequence) {
  // 30 06 opens a SEQUENCE of six content bytes: INTEGER 02 01 05, then OID 06 01 2A, whose one
  // byte 42 splits as 40*1+2 into the arcs 1.2.
  const Bytes der = {0x30, 0x06, 0x02, 0x01, 0x05, 0x06, 0x01, 0x2A};
  DerReader outer(der);
  DerReader seq = outer.readSequence();
  // readSequence moves outer past all eight bytes, so outer is already at its end while seq still
  // holds the sequence content.
  outer.expectEnd();
  EXPECT_EQ(seq.readIntegerBytes()[0], 0x05);
  EXPECT_EQ(seq.readOid(), "1.2");
  seq.expectEnd();
}

TEST(DerReader, RejectsMalformedInput) {
  // A row that reads cleanly gives nullopt and so fails as surely as a wrong kind. 84 FF FF FF FF
  // is a length four bytes can hold, so it fails only for want of data, while 85 needs a fifth
  // length byte and is BadLength.
  const std::vector<std::pair<Bytes, DerErrorKind>> cases = {
      {{}, DerErrorKind::ShortData},                                           // nothing at all
      {{0x30}, DerErrorKind::ShortData},                                       // length missing
      {{0x30, 0x05, 0x02, 0x01}, DerErrorKind::ShortData},                     // length beyond the data
      {{0x04, 0x82, 0x01}, DerErrorKind::ShortData},                           // length field cut short
      {{0x30, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01}, DerErrorKind::BadLength},  // five length bytes
      {{0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}, DerErrorKind::ShortData},        // 4 GB claimed
      {{0x30, 0x80, 0x00, 0x00}, DerErrorKind::BadLength},                     // indefinite length in DER
      {{0x1F, 0x81, 0x00}, DerErrorKind::UnexpectedTag},                       // multi-byte tag number
      {{0x05, 0x00, 0x05, 0x00}, DerErrorKind::ExtraData},                     // a second element
  };
  // The size only narrows down a failing row; several rows share a size.
  for (const auto& [bytes, kind] : cases)
    EXPECT_EQ(derErrorKindOf([&] { asn::readSingle(bytes); }), kind) << bytes.size();
}

TEST(DerReader, LengthsInALongerFormThanNeededReadAsThePlatformReadsThem) {
  // 81 01, 82 00 01 and 84 00 00 00 01 each say length 1 in more bytes than needed. They are
  // accepted, and whole still spans every header byte, e.g. 7 bytes for longForm4.
  const Bytes longForm1 = {0x04, 0x81, 0x01, 0x00};
  const Bytes longForm2 = {0x04, 0x82, 0x00, 0x01, 0x00};
  const Bytes longForm4 = {0x04, 0x84, 0x00, 0x00, 0x00, 0x01, 0x00};
  for (const Bytes& bytes : {longForm1, longForm2, longForm4}) {
    const asn::Element element = asn::readSingle(bytes);
    EXPECT_EQ(element.content.size(), 1u) << bytes.size();
    EXPECT_EQ(element.whole.size(), bytes.size());
  }
  // Five length bytes stay refused, whatever their value.
  EXPECT_EQ(derErrorKindOf([] { asn::readSingle(Bytes{0x04, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}); }),
            DerErrorKind::BadLength);
}

TEST(DerReader, OpenTypesTakeMultiByteTagNumbers) {
  // An attribute value may be tagged [APPLICATION 32] (7F 20): read as DER
  // writes such a tag, and only where any value is allowed.
  struct Case {
    Bytes bytes;
    std::optional<size_t> contentSize;  // nullopt: refused with errorKind
    // Read only when contentSize is nullopt; rows that leave it out expect BadValue, the kind for
    // a complete identifier whose number is too large or not written minimally.
    DerErrorKind errorKind = DerErrorKind::BadValue;
  };
  // Low bits 1F mean the number follows in base-128 groups, the high bit marking more groups. 7F
  // 20 gives 32, 81 00 gives 1*128+0 = 128, and 8F FF FF FF 7F gives 15*2^28 plus four groups of
  // 127, which is 2^32-1. 90 80 80 80 00 is 16*2^28 = 2^32, one past that.
  const std::vector<Case> cases = {
      {{0x7F, 0x20, 0x00}, 0},
      {{0x5F, 0x81, 0x00, 0x01, 0xAA}, 1},                   // tag number 128
      {{0x1F, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}, 0},       // tag number 2^32 - 1
      {{0x04, 0x01, 0xAA}, 1},                               // a one-byte tag as ever
      {{0x1F, 0x90, 0x80, 0x80, 0x80, 0x00, 0x00}, std::nullopt},  // beyond 32 bits
      {{0x1F, 0x80, 0x20, 0x00}, std::nullopt},              // a leading zero group
      {{0x1F, 0x1E, 0x00}, std::nullopt},                    // 30 fits the one-byte form
      {{0x1F, 0x81}, std::nullopt, DerErrorKind::ShortData},  // tag number cut short
      {{0x7F, 0x20}, std::nullopt, DerErrorKind::ShortData},  // length missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    DerReader reader(c.bytes);
    // Refused rows still go through derErrorKindOf, so the kind is compared and not just the
    // throw.
    if (!c.contentSize) {
      EXPECT_EQ(derErrorKindOf([&] { reader.readOpenType(); }), c.errorKind);
      continue;
    }
    const asn::Element element = reader.readOpenType();
    // tag holds only the first identifier byte, so 7F 20 reports 0x7F rather than the number 32.
    EXPECT_EQ(element.tag, c.bytes[0]);
    EXPECT_EQ(element.content.size(), *c.contentSize);
    // whole includes the multi-byte identifier, and empty() shows readOpenType consumed exactly
    // one element.
    EXPECT_EQ(element.whole.size(), c.bytes.size());
    EXPECT_TRUE(reader.empty());
  }
  // Elsewhere such a tag is refused.
  const Bytes application32 = {0x7F, 0x20, 0x00};
  // Plain read() refuses the same bytes as UnexpectedTag, not BadValue, so only readOpenType
  // decodes multi-byte numbers.
  EXPECT_EQ(derErrorKindOf([&] { DerReader(application32).read(); }), DerErrorKind::UnexpectedTag);
}

TEST(DerReader, UnexpectedTagNamesBothTags) {
  // An INTEGER asked for as a SEQUENCE; the error carries both the tag wanted and the tag found.
  const Bytes der = {0x02, 0x01, 0x05};
  DerReader reader(der);
  try {
    reader.read(asn::kTagSequence);
    FAIL() << "no error";
  } catch (const DerError& error) {
    EXPECT_EQ(error.kind(), DerErrorKind::UnexpectedTag);
    EXPECT_EQ(error.expectedTag(), asn::kTagSequence);
    EXPECT_EQ(error.actualTag(), asn::kTagInteger);
  }
  DerReader octets(der);
  EXPECT_EQ(derErrorKindOf([&] { octets.readOctetString(); }), DerErrorKind::UnexpectedTag);
  const Bytes emptyInteger = {0x02, 0x00};
  DerReader integer(emptyInteger);
  // 02 00 has a sound header, so an empty INTEGER content is a BadValue and not a length fault.
  EXPECT_EQ(derErrorKindOf([&] { integer.readIntegerBytes(); }), DerErrorKind::BadValue);
  const Bytes nothing;
  DerReader none(nothing);
  // peekTag on no bytes throws ShortData rather than returning some tag value.
  EXPECT_EQ(derErrorKindOf([&] { none.peekTag(); }), DerErrorKind::ShortData);
}

TEST(DerReader, LenientReadingForTheDump) {
  // Any tag byte, and an indefinite length read as an empty content.
  const Bytes bytes = {0x3F, 0x01, 0x07, 0x30, 0x80, 0x05, 0x00};
  // Lenient takes 3F as a one-byte identifier even though its low bits are 1F, so 01 is read as
  // the length and 07 as the content.
  DerReader lenient(bytes, asn::Encoding::Lenient);
  const asn::Element odd = lenient.read();
  EXPECT_EQ(odd.tag, 0x3F);
  EXPECT_EQ(odd.content.size(), 1u);
  // 30 80 is an indefinite SEQUENCE. Lenient reading returns it with empty content and indefinite
  // false, and leaves 05 00, the two bytes in rest(), for the next read.
  const asn::Element indefinite = lenient.read();
  EXPECT_EQ(indefinite.tag, 0x30);
  EXPECT_TRUE(indefinite.content.empty());
  EXPECT_FALSE(indefinite.indefinite);
  EXPECT_EQ(lenient.rest().size(), 2u);
  // Lengths are checked as strictly as ever.
  const Bytes cut = {0x04, 0x05, 0x00};
  EXPECT_EQ(derErrorKindOf([&] { DerReader(cut, asn::Encoding::Lenient).read(); }), DerErrorKind::ShortData);
  const Bytes longLength = {0x04, 0x85, 0, 0, 0, 0, 1};
  EXPECT_EQ(derErrorKindOf([&] { DerReader(longLength, asn::Encoding::Lenient).read(); }), DerErrorKind::BadLength);
}

TEST(DerReader, InnerLengthCannotReachIntoParent) {
  // The SEQUENCE says 3 bytes; its INTEGER claims 4 and would run into the next element.
  const Bytes der = {0x30, 0x03, 0x02, 0x04, 0x01, 0x05, 0x00};
  DerReader outer(der);
  DerReader seq = outer.readSequence();
  EXPECT_EQ(derErrorKindOf([&] { seq.read(); }), DerErrorKind::ShortData);
}

TEST(DerReader, BoundsNesting) {
  Bytes der;
  // Ten thousand indefinite SEQUENCE headers, then as many end-of-contents pairs. Ber reading must
  // stop with TooDeep instead of pairing every level.
  for (int i = 0; i < 10000; ++i) der.insert(der.end(), {0x30, 0x80});
  for (int i = 0; i < 10000; ++i) der.insert(der.end(), {0x00, 0x00});
  EXPECT_EQ(derErrorKindOf([&] { asn::readSingle(der, asn::Encoding::Ber); }), DerErrorKind::TooDeep);

  Bytes nested = {0x05, 0x00};
  for (int i = 0; i < 200; ++i) {
    Bytes outer = {0x30};
    // The length moves to the 82 two-byte form once the content reaches 128 bytes, the first size
    // the short form cannot hold. 200 levels of 2 to 4 header bytes stay far below 65536.
    if (nested.size() < 128) {
      outer.push_back(static_cast<uint8_t>(nested.size()));
    } else {
      outer.insert(outer.end(), {0x82, static_cast<uint8_t>(nested.size() >> 8), static_cast<uint8_t>(nested.size())});
    }
    outer.insert(outer.end(), nested.begin(), nested.end());
    nested = outer;
  }
  // readSingle reads only the outer definite element, so the TooDeep here has to come from depth
  // carried down through each e.reader().
  auto walk = [](auto&& self, const asn::Element& e) -> void {
    if (e.constructed()) {
      DerReader r = e.reader();
      while (!r.empty()) self(self, r.read());
    }
  };
  EXPECT_EQ(derErrorKindOf([&] { walk(walk, asn::readSingle(nested)); }), DerErrorKind::TooDeep);
}

TEST(DerReader, BerIndefiniteAndConstructedOctetString) {
  // SEQUENCE (indefinite) { OCTET STRING (constructed, indefinite) { "ab", "c" } }
  const Bytes ber = {0x30, 0x80, 0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x04, 0x01, 'c', 0x00, 0x00, 0x00, 0x00};
  asn::Element seq = asn::readSingle(ber, asn::Encoding::Ber);
  EXPECT_TRUE(seq.indefinite);
  DerReader inner = seq.reader();
  // readOctetString joins the pieces of the constructed string into one value.
  EXPECT_EQ(inner.readOctetString(), (Bytes{'a', 'b', 'c'}));
  inner.expectEnd();
}

TEST(DerReader, OidTextBothWays) {
  // The first byte packs two arcs as 40*a+b: 2A=42 gives 1.2, 55=85 gives 2.5, 2B=43 gives 1.3. 88
  // 37 is a single value 8*128+55 = 1079 = 2*40+999, hence 2.999.
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01}, "1.2.840.113549.1.1.1"},
      {{0x88, 0x37}, "2.999"},
      {{0x55, 0x1D, 0x0F}, "2.5.29.15"},
      {{0x2B, 0x06, 0x01}, "1.3.6.1"},
  };
  for (const auto& [content, text] : cases) {
    EXPECT_EQ(asn::oidFromContent(content), text);
    EXPECT_EQ(asn::oidToContent(text), content);
  }
  // Refused: empty content, a subidentifier left open by the high bit of 86, and a subidentifier
  // of 2^32 (90 80 80 80 00).
  EXPECT_THROW(asn::oidFromContent(Bytes{}), DerError);
  EXPECT_THROW(asn::oidFromContent(Bytes{0x2A, 0x86}), DerError);
  EXPECT_THROW(asn::oidFromContent(Bytes{0x2A, 0x90, 0x80, 0x80, 0x80, 0x00}), DerError);
}
