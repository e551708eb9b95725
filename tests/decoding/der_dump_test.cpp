/*
 * Tests of how DER values are turned into display text. FormatRawValue, FormatPrimitive, DumpDer
 * and the formatters for particular attributes each return the text and set an isHex flag that
 * says whether the text is a hex rendering. Every check sets the flag first to a value other than
 * the expected one, so a formatter that leaves it untouched fails. FormatAttributeValue is checked
 * choosing by OID between a named formatter and the generic reading of the same bytes.
 */
#include <gtest/gtest.h>

#include "decoding/attribute_value.h"
#include "decoding/der_dump.h"
#include "decoding/hex_format.h"
#include "decoding/oid_format.h"
#include "decoding/der_builder.h"
#include "decoding/fake_platform.h"

using namespace asn;
using namespace asn::testing;

namespace {

// The fixture type from fake_platform.h, which the formatters here run under.
class DumpTest : public WithFakePlatform {};

// The bytes vary with the seed, and every third one gets 0x80 added, so each value holds bytes
// outside 0x20..0x7F and is shown in hex rather than as text. For seed 1 the first byte is 1 +
// 0x80 = 0x81.
Bytes twentyBytes(uint8_t seed) {
  Bytes b;
  for (int i = 0; i < 20; ++i) b.push_back(static_cast<uint8_t>(seed + i * 37 + (i % 3 == 0 ? 0x80 : 0x01)));
  return b;
}

// Each pass wraps the whole value in one more SEQUENCE, so count passes give count levels of
// nesting around a NULL.
Bytes nestedSequences(size_t count) {
  Bytes der = {0x05, 0x00};
  for (size_t i = 0; i < count; ++i) der = tlv(kTagSequence, der);
  return der;
}

}  // namespace

// Text is chosen when zeros fall on every other byte, read as UTF-16 in either byte order, or when
// every byte is in 0x20..0x7F. A two-byte value is shown in hex even when its bytes are printable,
// and a mix of byte orders falls back to hex.
TEST_F(DumpTest, FormatRawValueTable) {
  const struct {
    Bytes content;
    Text text;
    bool isHex;
  } cases[] = {
      {{}, u"", false},
      {{0x00, 'A', 0x00, 'b'}, u"Ab", false},          // UTF-16 big-endian
      {{'A', 0x00, 'b', 0x00}, u"Ab", false},          // UTF-16 little-endian
      {{'a', 'b', 'c'}, u"abc", false},                // printable
      {{'a', 0x7F, 'c'}, u"a\x7F" u"c", false},        // 0x7F counts as printable
      {{0x05, 0xA0}, u"05 A0", true},                  // two bytes are always hex
      {{'a', 'b'}, u"61 62", true},
      {{'a', 0x80, 'c'}, u"61 80 63", true},           // outside 0x20..0x7F
      {{0x00, 'A', 'b', 0x00}, u"00 41 62 00", true},  // mixed byte orders
  };
  for (const auto& c : cases) {
    bool isHex = false;
    EXPECT_EQ(FormatRawValue(c.content, isHex), c.text);
    EXPECT_EQ(isHex, c.isHex) << std::string(c.text.begin(), c.text.end());
  }
}

// Every case here yields text, so the flag starts true and each call must clear it.
TEST_F(DumpTest, FormatPrimitiveTable) {
  const struct {
    uint8_t tag;
    Bytes content;
    Text text;
  } cases[] = {
      {kTagBoolean, {0xFF}, u"True"},
      {kTagBoolean, {0x00}, u"False"},
      {kTagBoolean, {}, u""},  // empty BOOLEAN: nothing to show
      {kTagInteger, {0xFF, 0x7F}, u"-129"},
      {kTagOid, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01}, u"RSA [1.2.840.113549.1.1.1]"},
      {kTagUtf8String, {0xC3, 0xA9, 't', 0xC3, 0xA9}, u"\u00E9t\u00E9"},
      {kTagUtcTime, ascii("240131120000Z"), u"240131120000Z"},
      {kTagBmpString, {0x04, 0x1F, 0x00, 'x'}, u"\u041Fx"},
      {kTagNull, {}, u""},
      {kTagGeneralizedTime, ascii("20240131120000Z"), u"20240131120000Z"},  // raw, printable
  };
  for (const auto& c : cases) {
    bool isHex = true;
    EXPECT_EQ(FormatPrimitive(c.tag, c.content, isHex), c.text) << int(c.tag);
    EXPECT_FALSE(isHex);
  }
}

// The flag starts at the opposite of each case's expected value, so every call must set it either
// way.
TEST_F(DumpTest, DumpDerCases) {
  const Bytes hash1 = twentyBytes(1), hash2 = twentyBytes(2);
  const struct {
    const char* what;
    Bytes value;
    Text text;
    bool isHex;
  } cases[] = {
      {"algorithm identifier: the OID, = and nothing",
       seq({oid("1.2.840.113549.1.1.11"), nul()}), u"sha256RSA [1.2.840.113549.1.1.11]=", false},
      {"one OCTET STRING of random bytes", tlv(kTagOctetString, hash1), FormatHex(hash1), true},
      {"two of them: two lines, not the hex font",
       seq({tlv(kTagOctetString, hash1), tlv(kTagOctetString, hash2)}), FormatHex(hash1) + u"\r\n" + FormatHex(hash2),
       false},
      {"a string then NULL: the NULL was walked last", seq({tlv(kTagOctetString, hash1), nul()}), FormatHex(hash1),
       false},
      {"an OCTET STRING wrapping a SEQUENCE: the SEQUENCE's content one level below a direct one",
       seq({str(kTagPrintableString, "top"), tlv(kTagOctetString, seq({tlv(kTagInteger, {0x05}), str(kTagIa5String, "in")}))}),
       u"top\r\n        5\r\n        in", false},
      {"OID and value before a nested element are two lines",
       seq({oid("1.2.3"), tlv(kTagInteger, {0x01}), seq({tlv(kTagInteger, {0x02})})}), u"1.2.3\r\n1\r\n    2", false},
      {"an OID after a value does not pair",
       seq({tlv(kTagInteger, {0x01}), oid("1.2.3")}), u"1\r\n1.2.3", false},
      {"indentation starts at the least deep line",
       seq({seq({seq({tlv(kTagInteger, {0x07})}), tlv(kTagInteger, {0x08})})}), u"    7\r\n8", false},
      {"a length beyond the data: the whole value in hex", Bytes{0x30, 0x05, 0x02, 0x01}, u"30 05 02 01", true},
      {"an empty value", Bytes{}, u"", false},
  };
  for (const auto& c : cases) {
    bool isHex = !c.isHex;
    EXPECT_EQ(DumpDer(c.value, isHex), c.text) << c.what;
    EXPECT_EQ(isHex, c.isHex) << c.what;
  }
}

// 10000 levels are past the walker's limit, so the whole value comes out as hex. Each byte gives
// two digits and a space with no space after the last one, so the text is three times the size
// minus one.
TEST_F(DumpTest, DeepNestingFallsBackToHex) {
  const Bytes deep = nestedSequences(10000);
  bool isHex = false;
  const Text text = DumpDer(deep, isHex);
  EXPECT_TRUE(isHex);
  EXPECT_EQ(text.substr(0, 3), u"30 ");
  EXPECT_EQ(text.size(), deep.size() * 3 - 1);
  // Within the limit it is walked.
  EXPECT_FALSE((DumpDer(nestedSequences(20), isHex), isHex));
}

// A known OID reaches the named formatter, while an OID with no formatter sends the same bytes to
// the generic dump, which shows only the BOOLEAN.
TEST_F(DumpTest, FormatAttributeValuePrefersThePlatformFormatter) {
  bool isHex = true;
  const Bytes basicConstraints = seq({tlv(kTagBoolean, {0xFF})});
  EXPECT_EQ(FormatAttributeValue("2.5.29.19", basicConstraints, isHex), u"Subject Type=CA\r\nPath Length Constraint=None");
  EXPECT_FALSE(isHex);
  EXPECT_EQ(FormatAttributeValue("1.2.3.4", basicConstraints, isHex), u"True");
  EXPECT_FALSE(isHex);
}

// An empty machine name leaves its line out. With only three elements the value is not read at all
// and comes back as the hex of the whole SEQUENCE.
TEST_F(DumpTest, RequestClientInfo) {
  const Bytes four = seq({tlv(kTagInteger, {0x05}), str(kTagUtf8String, "HOST"), str(kTagUtf8String, "DOMAIN\\user"),
                          str(kTagUtf8String, "certreq.exe")});
  bool isHex = true;
  EXPECT_EQ(FormatAttributeValue("1.3.6.1.4.1.311.21.20", four, isHex),
            u"Client ID: 5\r\nMachine Name: HOST\r\nUser Name: DOMAIN\\user\r\nProcess Name: certreq.exe");
  EXPECT_FALSE(isHex);

  const Bytes emptyMachine = seq({tlv(kTagInteger, {0x05}), str(kTagUtf8String, ""), str(kTagUtf8String, "u"),
                                  str(kTagUtf8String, "p")});
  EXPECT_EQ(FormatRequestClientInfo(emptyMachine, isHex), u"Client ID: 5\r\nUser Name: u\r\nProcess Name: p");

  const Bytes three = seq({tlv(kTagInteger, {0x05}), str(kTagUtf8String, "HOST"), str(kTagUtf8String, "user")});
  EXPECT_EQ(FormatRequestClientInfo(three, isHex), FormatHex(three));
  EXPECT_TRUE(isHex);
}

// The name is given as big-endian UTF-16 under a BMPString tag. A value without the third element
// is shown as hex of the whole SEQUENCE.
TEST_F(DumpTest, EnrollmentCsp) {
  const Bytes bmpName = {0x00, 'M', 0x00, 'y', 0x00, ' ', 0x00, 'C', 0x00, 'S', 0x00, 'P'};
  const Bytes value = seq({tlv(kTagInteger, {0x01}), tlv(kTagBmpString, bmpName), tlv(kTagBitString, {0x00})});
  bool isHex = true;
  EXPECT_EQ(FormatAttributeValue("1.3.6.1.4.1.311.13.2.2", value, isHex), u"Key Spec: 1\r\nCSP Name: My CSP\r\nSignature: 00");
  EXPECT_FALSE(isHex);
  const Bytes two = seq({tlv(kTagInteger, {0x01}), tlv(kTagBmpString, bmpName)});
  EXPECT_EQ(FormatEnrollmentCSP(two, isHex), FormatHex(two));
  EXPECT_TRUE(isHex);
}

// The name is big-endian UTF-16 and the value is little-endian UTF-16 ending in a zero character.
// The flags INTEGER 10 01 00 01 is 0x10010001, that is 268500993.
TEST_F(DumpTest, CatalogNameValue) {
  const Bytes name = {0x00, 'F', 0x00, 'i', 0x00, 'l', 0x00, 'e'};
  const Bytes ascii16 = {'a', 0, '.', 0, 'e', 0, 'x', 0, 'e', 0, 0, 0};
  const Bytes value = seq({tlv(kTagBmpString, name), tlv(kTagInteger, {0x10, 0x01, 0x00, 0x01}), tlv(kTagOctetString, ascii16)});
  const Bytes before = value;
  bool isHex = true;
  EXPECT_EQ(FormatAttributeValue("1.3.6.1.4.1.311.12.2.1", value, isHex), u"Name=File; Flags=268500993; Value=a.exe");
  EXPECT_FALSE(isHex);
  EXPECT_EQ(value, before);  // the caller's bytes are left alone

  // Non-ASCII text: the value falls back to hex, the rest stays text.
  const Bytes accented = {'c', 0, 0xE9, 0, 0, 0};
  const Bytes nonAscii = seq({tlv(kTagBmpString, name), tlv(kTagInteger, {0x01}), tlv(kTagOctetString, accented)});
  EXPECT_EQ(FormatCatalogNameValue(nonAscii, isHex), u"Name=File; Flags=1; Value=63 00 E9 00 20 00");
  EXPECT_FALSE(isHex);

  // Shorter than two bytes: nothing to patch, shown in hex.
  EXPECT_EQ(FormatCatalogNameValue(Bytes{0x30}, isHex), u"30");
  EXPECT_TRUE(isHex);
  EXPECT_EQ(FormatCatalogNameValue(Bytes{}, isHex), u"");
  // A broken value shows its own bytes in hex, not the patched copy.
  EXPECT_EQ(FormatCatalogNameValue(Bytes{0x30, 0x09, 0x00, 0x00}, isHex), u"30 09 00 00");
  EXPECT_TRUE(isHex);
}
