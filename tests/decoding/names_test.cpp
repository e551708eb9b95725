/*
 * Tests how a DER-encoded X.500 name becomes its display forms: the sorted "KEY=value" list, the
 * short name for a caption, the full form with dotted OIDs and the signer-issuer string. The names
 * are assembled with the DER builder, where atv and rdn wrap one attribute into a one-element SET.
 * NamesTest installs the fake platform, whose rdnKey table supplies the short keys. Further tests
 * cover Teletex decoding, escaping of control characters, UTF-8 validity, splitting an RDN line
 * and looking up a key in the list.
 */
#include <gtest/gtest.h>

#include "decoding/names.h"
#include "decoding/text_convert.h"
#include "decoding/der_builder.h"
#include "decoding/fake_platform.h"

using namespace asn;
using namespace asn::testing;

namespace {

class NamesTest : public WithFakePlatform {};

Bytes atv(const std::string& type, const Bytes& value) { return seq({oid(type), value}); }
Bytes rdn(const std::string& type, const Bytes& value) { return set({atv(type, value)}); }
Bytes printable(std::string_view text) { return str(kTagPrintableString, text); }
Bytes utf8(std::string_view text) { return str(kTagUtf8String, text); }

}  // namespace

TEST_F(NamesTest, FormsOfATypicalName) {
  const Bytes name = seq({rdn("2.5.4.6", printable("DE")), rdn("2.5.4.10", utf8("Example, Inc.")),
                          rdn("2.5.4.3", utf8("Example Root"))});
  // With true the forms are built for a subject, and the list is sorted by its text, giving C, CN,
  // O whatever the order in the encoding.
  const NameForms subject = BuildNameForms(name, true);
  EXPECT_EQ(subject.list, (std::vector<Text>{u"C=DE", u"CN=Example Root", u"O=Example, Inc."}));
  EXPECT_EQ(subject.shortName, u"Example Root");
  EXPECT_EQ(subject.full, u"2.5.4.6=DE, 2.5.4.10=Example, Inc., 2.5.4.3=Example Root");  // never quoted
  // SignerIssuerString keeps the order of the encoding but uses the short keys, unlike full.
  EXPECT_EQ(SignerIssuerString(name), u"C=DE, O=Example, Inc., CN=Example Root");
}

TEST_F(NamesTest, MultiValuedRdnAndOrderOfLines) {
  // Equal keys keep the order of the conversion: subjects list their RDNs last first.
  const Bytes name = seq({rdn("2.5.4.11", utf8("b")), set({atv("2.5.4.11", utf8("Sales")), atv("2.5.4.3", utf8("Bob"))}),
                          rdn("2.5.4.11", utf8("a"))});
  // A multi-valued RDN makes a single line, its values joined by " + " in encoding order.
  const NameForms issuer = BuildNameForms(name, false);
  EXPECT_EQ(issuer.list, (std::vector<Text>{u"OU=a", u"OU=b", u"OU=Sales + CN=Bob"}));
  EXPECT_EQ(issuer.full, u"2.5.4.11=b, 2.5.4.11=Sales + 2.5.4.3=Bob, 2.5.4.11=a");
  // Without a line that starts with CN= and without an O line, the short name stays empty.
  EXPECT_EQ(issuer.shortName, u"");  // the CN sits in an OU line
  EXPECT_EQ(SignerIssuerString(name), u"OU=b, OU=Sales + CN=Bob, OU=a");
}

TEST_F(NamesTest, ShortNameChoices) {
  const struct {
    const char* what;
    Bytes name;
    Text shortName;
  } cases[] = {
      {"several CNs: the one sorting first", seq({rdn("2.5.4.3", utf8("Beta")), rdn("2.5.4.3", utf8("alpha"))}), u"alpha"},
      {"no CN but O", seq({rdn("2.5.4.6", printable("US")), rdn("2.5.4.10", utf8("Org"))}), u"Org"},
      {"neither", seq({rdn("2.5.4.6", printable("US"))}), u""},
      {"empty name", seq({}), u""},
  };
  // The comparison ignores case, so "alpha" is chosen ahead of "Beta", even though 'B' comes
  // before 'a' in code units.
  for (const auto& c : cases) EXPECT_EQ(BuildNameForms(c.name, true).shortName, c.shortName) << c.what;
  const NameForms empty = BuildNameForms(seq({}), false);
  EXPECT_TRUE(empty.list.empty());
  EXPECT_EQ(empty.full, u"");
}

TEST_F(NamesTest, KeysAndValuesOfEveryKind) {
  const Bytes bmp = {0x04, 0x1F, 0x00, 'x'};                 // "Пx"
  // UniversalString, tag 0x1C below, holds big-endian UTF-32 with four bytes per character, so one
  // character outside the BMP comes out as a surrogate pair.
  const Bytes universal = {0x00, 0x01, 0xF6, 0x00, 0, 0, 0, 'a'};  // U+1F600, "a"
  const Bytes name = seq({
      rdn("2.5.4.99", utf8("VATDE-123")),                     // unknown to the table
      rdn("1.2.840.113549.1.9.1", str(kTagIa5String, "a@b.example")),
      rdn("0.9.2342.19200300.100.1.25", str(kTagIa5String, "example")),
      rdn("2.5.4.5", printable("42")),
      rdn("2.5.4.7", tlv(kTagBmpString, bmp)),
      rdn("2.5.4.8", tlv(kTagUtf8String, {0x4D, 0xC3, 0xBC, 0x6E})),  // "Mün"
      rdn("2.5.4.10", tlv(kTagT61String, {0x4D, 0xFC})),             // Latin-1
      rdn("2.5.4.11", tlv(0x1C, universal)),
      rdn("2.5.4.12", tlv(kTagInteger, {0x01})),                      // not a string
  });
  const NameForms forms = BuildNameForms(name, false);
  // A key missing from the fake table shows as "OID." followed by the dotted OID. A value that is
  // not a string shows as "#" and the hex of its whole encoding, with tag and length: 02 01 01 is
  // an INTEGER of length 1.
  const std::vector<Text> expected = {u"DC=example",       u"E=a@b.example",          u"L=\u041Fx",
                                      u"O=M\u00FC",        u"OID.2.5.4.12=#020101",   u"OID.2.5.4.99=VATDE-123",
                                      u"OU=\U0001F600a",  u"S=M\u00FCn",             u"SERIALNUMBER=42"};
  EXPECT_EQ(forms.list, expected);
}

TEST_F(NamesTest, TeletexIsUtf8FirstAndLatin1WhenThatFails) {
  const struct {
    const char* what;
    Bytes teletex;
    Text shown;
  } cases[] = {
      {"UTF-8", {'M', 0xC3, 0xBC, 'l', 'l', 'e', 'r', ' ', 'G', 'm', 'b', 'H'}, u"M\u00FCller GmbH"},
      {"Latin-1", {'M', 0xFC, 'l', 'l', 'e', 'r'}, u"M\u00FCller"},
      {"a cut UTF-8 sequence is Latin-1", {'A', 0xC3}, u"A\u00C3"},
      {"an overlong form is Latin-1", {0xC0, 0xAF}, u"\u00C0\u00AF"},
      {"an encoded surrogate is Latin-1", {0xED, 0xA0, 0x80}, u"\u00ED\u00A0\u0080"},
      {"ASCII", {'A', 'B'}, u"AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A Teletex value is read as UTF-8 when IsUtf8 accepts it, and otherwise as Latin-1, one
    // character per byte.
    const NameForms forms = BuildNameForms(seq({rdn("2.5.4.3", tlv(kTagT61String, c.teletex))}), true);
    // The row, the full name and the tab caption all read it the same way
    // (the escaping of C1 controls aside, which only the surrogate case has).
    const Text value = EscapeControlCharacters(c.shown);
    EXPECT_EQ(forms.list, std::vector<Text>{u"CN=" + value});
    EXPECT_EQ(forms.full, u"2.5.4.3=" + value);
    EXPECT_EQ(forms.shortName, value);
  }
}

TEST_F(NamesTest, ControlCharactersShowEscapedOnOneLine) {
  const Bytes name = seq({rdn("2.5.4.3", utf8("Line1\r\nLine2\tx\x1B\x7F")),
                          rdn("2.5.4.10", tlv(kTagBmpString, {0x20, 0x28, 0x00, 'b', 0x00, 0x85})),
                          rdn("2.5.4.11", utf8("back\\slash stays"))});
  const NameForms forms = BuildNameForms(name, false);
  EXPECT_EQ(forms.shortName, u"Line1\\r\\nLine2\\tx\\x1B\\x7F");
  EXPECT_EQ(forms.list, (std::vector<Text>{u"CN=Line1\\r\\nLine2\\tx\\x1B\\x7F", u"O=\\u2028b\\x85",
                                           u"OU=back\\slash stays"}));
  EXPECT_EQ(forms.full, u"2.5.4.3=Line1\\r\\nLine2\\tx\\x1B\\x7F, 2.5.4.10=\\u2028b\\x85, 2.5.4.11=back\\slash stays");
  EXPECT_EQ(SignerIssuerString(name), u"CN=Line1\\r\\nLine2\\tx\\x1B\\x7F, O=\\u2028b\\x85, OU=back\\slash stays");
}

TEST(Utf8Validity, Table) {
  const struct {
    Bytes bytes;
    bool valid;
  } cases[] = {
      {{}, true},
      {{'a'}, true},
      {{0xC3, 0xBC}, true},
      {{0xE2, 0x82, 0xAC}, true},
      {{0xF0, 0x9F, 0x98, 0x80}, true},
      {{0xF4, 0x8F, 0xBF, 0xBF}, true},  // U+10FFFF
      {{0xF4, 0x90, 0x80, 0x80}, false},  // above it
      {{0xC1, 0xBF}, false},
      {{0xE0, 0x9F, 0xBF}, false},
      {{0xED, 0xBF, 0xBF}, false},
      {{0xFC}, false},
      {{0xE2, 0x82}, false},
      {{0xE2, 0x28, 0xAC}, false},
  };
  // The invalid rows, in order: above U+10FFFF, two overlong forms, an encoded surrogate, a byte
  // that cannot start a sequence, a cut sequence, and a bad continuation byte.
  for (const auto& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

TEST_F(NamesTest, UnreadableNameGivesEmptyForms) {
  Bytes trailing = seq({rdn("2.5.4.3", utf8("x"))});
  trailing.push_back(0x00);
  // The inputs are an outer length that runs past the data, a SET whose last element has no length
  // byte, no bytes at all, and a valid name followed by one extra byte.
  for (const Bytes& input : {Bytes{0x30, 0x05, 0x31}, Bytes{0x30, 0x03, 0x31, 0x01, 0x30}, Bytes{}, trailing}) {
    const NameForms forms = BuildNameForms(input, true);
    EXPECT_TRUE(forms.list.empty());
    EXPECT_EQ(forms.full, u"");
    EXPECT_EQ(SignerIssuerString(input), u"");
  }
}

TEST(SplitRDN, Table) {
  const struct {
    Text line, key, value, longName;
  } cases[] = {
      {u"CN=Example Root=1", u"CN", u"Example Root=1", u"Common Name"},
      {u"OU=Sales + CN=Bob", u"OU", u"Sales + CN=Bob", u"Organizational Unit"},
      {u"no equals", u"no equals", u"", u""},
      {u"cn=lower", u"cn", u"lower", u""},  // the table is case-sensitive
      {u"SERIALNUMBER=7", u"SERIALNUMBER", u"7", u""},
      {u"E= a ", u"E", u" a ", u"EMail"},  // nothing trimmed
      {u"DC=org", u"DC", u"org", u"Domain Component"},
      {u"S=Bavaria", u"S", u"Bavaria", u"State or Province"},
  };
  for (const auto& c : cases) {
    // The line is cut at its first "=", and the rest stays untouched. The key's long name is
    // looked up with case-sensitive matching, and a line without "=" is all key.
    const RdnParts parts = SplitRDN(c.line);
    EXPECT_EQ(parts.key, c.key);
    EXPECT_EQ(parts.value, c.value);
    EXPECT_EQ(parts.longName, c.longName);
  }
}

TEST_F(NamesTest, ListLookupIgnoresCase) {
  const std::vector<Text> list = {u"C=DE", u"cn=x=y", u"CN=second"};
  // The first key that matches without regard to case wins, so "cn=x=y" answers before
  // "CN=second".
  EXPECT_EQ(NameListValue(list, u"CN"), u"x=y");
  EXPECT_EQ(NameListValue(list, u"O"), u"");
}

// A value with a tag number above 30 (a long-form tag) is any type's: it shows
// as the X.500 hex form instead of making the name unreadable.
TEST_F(NamesTest, AValueWithALongFormTagShowsAsHex) {
  // In tag byte 0x7F all five low bits are set, which marks a long-form tag; 0x20 gives the tag
  // number 32 in a single base-128 byte, followed by length 1 and content 0x41.
  const Bytes name = seq({rdn("2.5.4.3", Bytes{0x7F, 0x20, 0x01, 0x41}), rdn("2.5.4.10", utf8("Org"))});
  const NameForms forms = BuildNameForms(name, false);
  EXPECT_EQ(forms.list, (std::vector<Text>{u"CN=#7F200141", u"O=Org"}));
}
