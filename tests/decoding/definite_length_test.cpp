// BER copied with definite lengths for the DER reader.
#include "decoding/definite_length.h"

#include <gtest/gtest.h>

#include "decoding/der_builder.h"
#include "decoding/der_error_kind.h"

using asn::Bytes;
using asn::DefiniteLengthCopy;
using asn::DerErrorKind;
using asn::testing::derErrorKindOf;
using asn::testing::seq;
using asn::testing::tlv;

// Over-long lengths shrink to their shortest form, so 82 00 04 becomes 04 and 81 01 becomes 01. A
// constructed OCTET STRING under tag 24 is joined into one primitive 04 element, nested pieces
// too.
TEST(DefiniteLengthCopy, BerBecomesTheDerOfTheSameValues) {
  const Bytes text(200, 'x');  // a content past 127 bytes takes a long length form
  const struct {
    const char* what;
    Bytes ber;
    Bytes der;
  } cases[] = {
      {"DER stays as it is", seq({tlv(0x02, {1}), seq({tlv(0x0C, text)})}), seq({tlv(0x02, {1}), seq({tlv(0x0C, text)})})},
      {"indefinite lengths at every level",
       {0x30, 0x80, 0x02, 0x01, 0x01, 0x31, 0x80, 0xA0, 0x80, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       seq({tlv(0x02, {1}), tlv(0x31, tlv(0xA0, {0x05, 0x00}))})},
      {"lengths longer than they need be", {0x30, 0x82, 0x00, 0x04, 0x02, 0x81, 0x01, 0x07}, seq({tlv(0x02, {7})})},
      {"a split OCTET STRING is joined, nested pieces too",
       {0x30, 0x80, 0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x24, 0x03, 0x04, 0x01, 'c', 0x00, 0x00, 0x00, 0x00},
       seq({tlv(0x04, {'a', 'b', 'c'})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DefiniteLengthCopy(c.ber), c.der);
  }
  // A long content under indefinite lengths gets the long form on every level.
  Bytes ber = {0x30, 0x80, 0x30, 0x80};
  const Bytes string = tlv(0x0C, text);
  ber.insert(ber.end(), string.begin(), string.end());
  ber.insert(ber.end(), {0, 0, 0, 0});
  EXPECT_EQ(DefiniteLengthCopy(ber), seq({seq({string})}));
}

TEST(DefiniteLengthCopy, RefusesWhatIsNotOneElement) {
  Bytes deep;
  // 100 nested indefinite SEQUENCEs, each closed by its own end-of-contents, go past the nesting
  // limit.
  for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {0x30, 0x80});
  for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {0x00, 0x00});
  const struct {
    const char* what;
    Bytes ber;
    DerErrorKind kind;
  } cases[] = {
      {"end-of-contents missing", {0x30, 0x80, 0x02, 0x01, 0x01}, DerErrorKind::ShortData},
      {"bytes after the element", {0x30, 0x00, 0x00}, DerErrorKind::ExtraData},
      {"indefinite primitive", {0x04, 0x80, 0x00, 0x00}, DerErrorKind::BadLength},
      {"nesting past the limit", deep, DerErrorKind::TooDeep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each failure is matched by its error kind, not by its message.
    EXPECT_EQ(derErrorKindOf([&] { (void)DefiniteLengthCopy(c.ber); }), c.kind);
  }
}
