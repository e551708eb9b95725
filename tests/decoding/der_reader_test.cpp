#include "decoding/der_reader.h"

#include <gtest/gtest.h>

using asn::Bytes;
using asn::DerError;
using asn::DerReader;

TEST(DerReader, ReadsNestedSequence) {
  const Bytes der = {0x30, 0x06, 0x02, 0x01, 0x05, 0x06, 0x01, 0x2A};
  DerReader outer(der);
  DerReader seq = outer.readSequence();
  outer.expectEnd();
  EXPECT_EQ(seq.readIntegerBytes()[0], 0x05);
  EXPECT_EQ(seq.readOid(), "1.2");
  seq.expectEnd();
}

TEST(DerReader, RejectsMalformedInput) {
  const std::vector<Bytes> cases = {
      {0x30},                                      // length missing
      {0x30, 0x05, 0x02, 0x01},                    // length beyond the data
      {0x30, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01},  // five length bytes
      {0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF},        // 4 GB claimed
      {0x30, 0x80, 0x00, 0x00},                    // indefinite length in DER
      {0x1F, 0x81, 0x00},                          // multi-byte tag number
  };
  for (const Bytes& bytes : cases) EXPECT_THROW(asn::readSingle(bytes), DerError);
}

TEST(DerReader, InnerLengthCannotReachIntoParent) {
  // The SEQUENCE says 3 bytes; its INTEGER claims 4 and would run into the next element.
  const Bytes der = {0x30, 0x03, 0x02, 0x04, 0x01, 0x05, 0x00};
  DerReader outer(der);
  DerReader seq = outer.readSequence();
  EXPECT_THROW(seq.read(), DerError);
}

TEST(DerReader, BoundsNesting) {
  Bytes der;
  for (int i = 0; i < 10000; ++i) der.insert(der.end(), {0x30, 0x80});
  for (int i = 0; i < 10000; ++i) der.insert(der.end(), {0x00, 0x00});
  EXPECT_THROW(asn::readSingle(der, asn::Encoding::Ber), DerError);

  Bytes nested = {0x05, 0x00};
  for (int i = 0; i < 200; ++i) {
    Bytes outer = {0x30};
    if (nested.size() < 128) {
      outer.push_back(static_cast<uint8_t>(nested.size()));
    } else {
      outer.insert(outer.end(), {0x82, static_cast<uint8_t>(nested.size() >> 8), static_cast<uint8_t>(nested.size())});
    }
    outer.insert(outer.end(), nested.begin(), nested.end());
    nested = outer;
  }
  auto walk = [](auto&& self, const asn::Element& e) -> void {
    if (e.constructed()) {
      DerReader r = e.reader();
      while (!r.empty()) self(self, r.read());
    }
  };
  EXPECT_THROW(walk(walk, asn::readSingle(nested)), DerError);
}

TEST(DerReader, BerIndefiniteAndConstructedOctetString) {
  // SEQUENCE (indefinite) { OCTET STRING (constructed, indefinite) { "ab", "c" } }
  const Bytes ber = {0x30, 0x80, 0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x04, 0x01, 'c', 0x00, 0x00, 0x00, 0x00};
  asn::Element seq = asn::readSingle(ber, asn::Encoding::Ber);
  EXPECT_TRUE(seq.indefinite);
  DerReader inner = seq.reader();
  EXPECT_EQ(inner.readOctetString(), (Bytes{'a', 'b', 'c'}));
  inner.expectEnd();
}

TEST(DerReader, OidTextBothWays) {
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
  EXPECT_THROW(asn::oidFromContent(Bytes{}), DerError);
  EXPECT_THROW(asn::oidFromContent(Bytes{0x2A, 0x86}), DerError);
  EXPECT_THROW(asn::oidFromContent(Bytes{0x2A, 0x90, 0x80, 0x80, 0x80, 0x00}), DerError);
}
