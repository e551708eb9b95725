// The program's own texts of extension values, and when they replace the
// platform's.
#include <gtest/gtest.h>

#include <map>

#include "decoding/attribute_value.h"
#include "decoding/der_builder.h"
#include "decoding/fake_platform.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_format.h"
#include "decoding/text_convert.h"

using namespace asn;
using namespace asn::testing;

namespace {

// The fake platform with formatter texts set by a test, as a platform whose
// formatter knows these types would give them.
class FormattingPlatform : public FakePlatform {
 public:
  // Texts keyed by dotted OID; an OID not in the map falls back to the FakePlatform answer.
  std::map<std::string, Text> texts;
  std::optional<Text> formatObject(const std::string& oid, ByteView value) const override {
    const auto found = texts.find(oid);
    if (found != texts.end()) return found->second;
    return FakePlatform::formatObject(oid, value);
  }
};

class ExtensionText : public WithFakePlatform {
 protected:
  void SetUp() override {
    WithFakePlatform::SetUp();
    // Runs after the base SetUp, so the code under test uses platform_, and texts a test sets
    // reach the next format call.
    setPlatform(&platform_);
  }
  // FormatAttributeValue reports through isHex whether it fell back to a hex dump; the flag is
  // copied out only when the caller passes a pointer.
  Text format(const std::string& oid, const Bytes& value, bool* hex = nullptr) {
    bool isHex = true;
    Text text = FormatAttributeValue(oid, value, isHex);
    if (hex) *hex = isHex;
    return text;
  }
  FormattingPlatform platform_;
};

// A context-specific [number] element; constructed must be set when the content is itself encoded
// elements, as for directory and other names.
Bytes ctx(unsigned number, const Bytes& content, bool constructed = false) {
  return tlv(contextTag(number, constructed), content);
}

// Each pair becomes its own RDN, a SET holding one SEQUENCE of type OID and UTF8String value, in
// the order given.
Bytes name(std::initializer_list<std::pair<const char*, const char*>> rdns) {
  Bytes content;
  for (const auto& [type, value] : rdns) {
    const Bytes rdn = set({seq({oid(type), str(kTagUtf8String, value)})});
    content.insert(content.end(), rdn.begin(), rdn.end());
  }
  return tlv(kTagSequence, content);
}

// Names of different lengths and every kind: the platform lost entries when a
// name was longer than the last one.
Bytes everyKindOfName() {
  // The expected text shows the numbering: 1 RFC822 Name, 2 DNS Name, 4 Directory Address, 6 URL,
  // 7 IP Address, 8 Registered ID, 0 Other Name. Four IP bytes print dotted and sixteen in
  // compressed IPv6 form.
  return seq({
      ctx(2, ascii("cloudflare.com")),
      ctx(2, ascii("*.ns.cloudflare.com")),
      ctx(1, ascii("hostmaster@example.com")),
      ctx(6, ascii("https://example.com/")),
      ctx(7, {10, 0, 0, 1}),
      ctx(7, {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
      ctx(8, oidToContent("1.2.3.4")),
      ctx(4, name({{"2.5.4.6", "DE"}, {"2.5.4.3", "Directory"}}), true),
      ctx(0, cat({oid("1.3.6.1.4.1.311.20.2.3"), ctx(0, str(kTagUtf8String, "user@example.com"), true)}), true),
  });
}

// The directory name prints its RDNs last first, CN before C, with nested lines indented five
// spaces. Entries are joined by CRLF with none after the last.
constexpr char16_t kEveryKindOfName[] =
    u"DNS Name=cloudflare.com\r\n"
    u"DNS Name=*.ns.cloudflare.com\r\n"
    u"RFC822 Name=hostmaster@example.com\r\n"
    u"URL=https://example.com/\r\n"
    u"IP Address=10.0.0.1\r\n"
    u"IP Address=2001:db8::1\r\n"
    u"Registered ID=1.2.3.4\r\n"
    u"Directory Address:\r\n"
    u"     CN=Directory\r\n"
    u"     C=DE\r\n"
    u"Other Name:\r\n"
    u"     Principal Name=user@example.com";

}  // namespace

TEST_F(ExtensionText, AlternativeNamesShowEveryEntryInThePlatformLayout) {
  bool isHex = true;
  EXPECT_EQ(format("2.5.29.17", everyKindOfName(), &isHex), kEveryKindOfName);
  EXPECT_FALSE(isHex);
  EXPECT_EQ(format("2.5.29.18", everyKindOfName()), kEveryKindOfName);
  // An internationalised name written as UTF-8 shows as such.
  EXPECT_EQ(format("2.5.29.17", seq({ctx(2, {'b', 0xC3, 0xBC, 'c', 'h', '.', 'h', 'u'})})), u"DNS Name=b\u00FCch.hu");
}

TEST_F(ExtensionText, WhenThePlatformsTextIsTaken) {
  // Lists of names are always the program's: some formatters lose entries.
  const Bytes names = seq({ctx(2, ascii("a.example")), ctx(2, ascii("bb.example")), ctx(7, {10, 0, 0, 1})});
  // This platform text lacks the IP entry, and the program's own three-line text still comes back.
  platform_.texts["2.5.29.17"] = u"a.example\r\nbb.example";
  EXPECT_EQ(format("2.5.29.17", names), u"DNS Name=a.example\r\nDNS Name=bb.example\r\nIP Address=10.0.0.1");
  // Key usages: the platform's (localised, perhaps) text when it names every bit set.
  const Bytes usage = tlv(kTagBitString, {0x05, 0xA0});
  // The first row's text, with its trailing CRLF gone, matches the program's own, so every row
  // shows the same string; a text naming no bits, or only blanks, never reaches the output.
  const struct {
    const char16_t* platformText;
    const char16_t* shown;
  } cases[] = {
      {u"Digital Signature, Key Encipherment (a0)\r\n", u"Digital Signature, Key Encipherment (a0)"},
      {u"Information Not Available", u"Digital Signature, Key Encipherment (a0)"},
      {u"  \r\n", u"Digital Signature, Key Encipherment (a0)"},
  };
  for (const auto& c : cases) {
    platform_.texts["2.5.29.15"] = c.platformText;
    EXPECT_EQ(format("2.5.29.15", usage), c.shown) << TextToUtf8(c.platformText);
  }
  platform_.texts.erase("2.5.29.15");
  // With no platform text set, the program names the bits itself, and the hex lists every byte
  // after the unused-bit count, trailing zeros included.
  EXPECT_EQ(format("2.5.29.15", tlv(kTagBitString, {0x00, 0x06, 0x00, 0x00, 0x00})),
            u"Certificate Signing, Off-line CRL Signing, CRL Signing (06 00 00 00)");
  // Other types keep any text the platform has.
  platform_.texts["1.3.6.1.5.5.7.1.24"] = u"Platform text";
  // The same OID gets the program's own text in ExtensionsOfTodaysCertificates, where no platform
  // text is set.
  EXPECT_EQ(format("1.3.6.1.5.5.7.1.24", seq({tlv(kTagInteger, {5})})), u"Platform text");
}

TEST_F(ExtensionText, ExtensionsARequestAsksFor) {
  // Each extension is a SEQUENCE of OID, an optional critical BOOLEAN and an OCTET STRING wrapping
  // the value's own encoding.
  const Bytes extensions = seq({
      seq({oid("2.5.29.19"), tlv(kTagBoolean, {0xFF}), tlv(kTagOctetString, seq({tlv(kTagBoolean, {0xFF})}))}),
      seq({oid("2.5.29.17"), tlv(kTagOctetString, seq({ctx(2, ascii("www.example"))}))}),
      seq({oid("1.2.3.4"), tlv(kTagOctetString, str(kTagUtf8String, "value"))}),
  });
  // A TRUE critical flag adds (critical) and each value is indented four spaces. The first heading
  // shows a name with its number in brackets, while the other two headings are bare numbers. Basic
  // constraints holding only TRUE print Subject Type=CA and no path length.
  EXPECT_EQ(format("1.2.840.113549.1.9.14", extensions),
            u"Basic Constraints [2.5.29.19] (critical)\r\n"
            u"    Subject Type=CA\r\n"
            u"    Path Length Constraint=None\r\n"
            u"2.5.29.17\r\n"
            u"    DNS Name=www.example\r\n"
            u"1.2.3.4\r\n"
            u"    value");
}

TEST_F(ExtensionText, ExtensionsThatHoldNames) {
  // Each access description pairs a method OID with a GeneralName, here URLs under tag 6.
  const Bytes aia = seq({
      seq({oid("1.3.6.1.5.5.7.48.2"), ctx(6, ascii("http://ca.example/ca.crt"))}),
      seq({oid("1.3.6.1.5.5.7.48.1"), ctx(6, ascii("http://ocsp.example"))}),
  });
  // The first point nests [0] point, [0] full name, [6] URL. The second gives a relative name
  // under [1], reasons as BIT STRING content 05 60, and a CRL issuer under [2].
  const Bytes crlDistributionPoints = seq({
      seq({ctx(0, ctx(0, ctx(6, ascii("http://crl.example/a.crl")), true), true)}),
      seq({ctx(0, ctx(1, seq({oid("2.5.4.3"), str(kTagUtf8String, "Part 2")}), true), true), ctx(1, {0x05, 0x60}),
           ctx(2, ctx(6, ascii("ldap://issuer.example")), true)}),
  });
  // In the last row only [0] and [2] are present: absent flags print No, and the single FF byte
  // under [2] prints Yes.
  const struct {
    const char* oid;
    Bytes value;
    const char16_t* text;
  } cases[] = {
      {"1.3.6.1.5.5.7.1.1", aia,
       u"[1]Authority Info Access\r\n"
       u"     Access Method=Certification Authority Issuer (1.3.6.1.5.5.7.48.2)\r\n"
       u"     Alternative Name:\r\n"
       u"          URL=http://ca.example/ca.crt\r\n"
       u"[2]Authority Info Access\r\n"
       u"     Access Method=On-line Certificate Status Protocol (1.3.6.1.5.5.7.48.1)\r\n"
       u"     Alternative Name:\r\n"
       u"          URL=http://ocsp.example"},
      {"1.3.6.1.5.5.7.1.11", seq({seq({oid("1.2.3.9"), ctx(6, ascii("http://r.example"))})}),
       u"[1]Subject Info Access\r\n"
       u"     Access Method=Unknown Access Method (1.2.3.9)\r\n"
       u"     Alternative Name:\r\n"
       u"          URL=http://r.example"},
      {"2.5.29.31", crlDistributionPoints,
       u"[1]CRL Distribution Point\r\n"
       u"     Distribution Point Name:\r\n"
       u"          Full Name:\r\n"
       u"               URL=http://crl.example/a.crl\r\n"
       u"[2]CRL Distribution Point\r\n"
       u"     Distribution Point Name:\r\n"
       u"          Name Relative to CRL Issuer:\r\n"
       u"               CN=Part 2\r\n"
       u"     CRL Reason=Key Compromise, CA Compromise (60)\r\n"
       u"     CRL Issuer:\r\n"
       u"          URL=ldap://issuer.example"},
      {"2.5.29.35",
       seq({ctx(0, {0xAB, 0x01, 0xFF}), ctx(1, ctx(4, name({{"2.5.4.3", "Root"}}), true), true), ctx(2, {0x10, 0x01})}),
       u"KeyID=ab 01 ff\r\n"
       u"Certificate Issuer:\r\n"
       u"     Directory Address:\r\n"
       u"          CN=Root\r\n"
       u"Certificate SerialNumber=10 01"},
      {"2.5.29.28", seq({ctx(0, ctx(0, ctx(6, ascii("http://crl.example/p.crl")), true), true), ctx(2, {0xFF})}),
       u"Distribution Point Name:\r\n"
       u"     Full Name:\r\n"
       u"          URL=http://crl.example/p.crl\r\n"
       u"Only Contains User Certs=No\r\n"
       u"Only Contains CA Certs=Yes\r\n"
       u"Indirect CRL=No"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.oid, c.value), c.text) << c.oid;
}

TEST_F(ExtensionText, ExtensionsOfTodaysCertificates) {
  // INTEGER 02 00 03 is 0x020003 and prints V3.2, the low 16 bits giving the first number and the
  // bits above them the second. An unlisted feature 9 prints Unknown (9), and retention period 15
  // prints in years.
  const struct {
    const char* oid;
    Bytes value;
    const char16_t* text;
  } cases[] = {
      {"1.3.6.1.5.5.7.1.24", seq({tlv(kTagInteger, {5}), tlv(kTagInteger, {17}), tlv(kTagInteger, {9})}),
       u"status_request (5)\r\nstatus_request_v2 (17)\r\nUnknown (9)"},
      {"1.3.6.1.4.1.311.21.7", seq({oid("1.3.6.1.4.1.311.21.8.1.2"), tlv(kTagInteger, {100}), tlv(kTagInteger, {4})}),
       u"Template=1.3.6.1.4.1.311.21.8.1.2\r\nMajor Version Number=100\r\nMinor Version Number=4"},
      {"1.3.6.1.4.1.311.21.1", tlv(kTagInteger, {0x02, 0x00, 0x03}), u"V3.2"},
      {"1.3.6.1.4.1.311.21.1", tlv(kTagInteger, {0x00}), u"V0.0"},
      {"1.3.6.1.4.1.311.21.10", seq({seq({oid("1.3.6.1.5.5.7.3.36")}), seq({oid("1.3.6.1.4.1.311.20.2.2")})}),
       u"[1]Application Certificate Policy:\r\n"
       u"     Policy Identifier=Document Signing (1.3.6.1.5.5.7.3.36)\r\n"
       u"[2]Application Certificate Policy:\r\n"
       u"     Policy Identifier=Smart Card Logon (1.3.6.1.4.1.311.20.2.2)"},
      {"1.3.6.1.4.1.311.20.2", tlv(kTagBmpString, {0, 'D', 0, 'C'}), u"DC"},
      {"1.3.6.1.5.5.7.1.3",
       seq({seq({oid("0.4.0.1862.1.1")}), seq({oid("0.4.0.1862.1.6"), seq({oid("0.4.0.1862.1.6.3")})}),
            seq({oid("0.4.0.1862.1.5"), seq({seq({str(kTagIa5String, "https://pds.example/en"), str(kTagPrintableString, "en")})})}),
            seq({oid("0.4.0.1862.1.3"), tlv(kTagInteger, {15})})}),
       u"[1]QC Statement:\r\n"
       u"     Statement=QC Compliance (0.4.0.1862.1.1)\r\n"
       u"[2]QC Statement:\r\n"
       u"     Statement=QC Type (0.4.0.1862.1.6)\r\n"
       u"     Type=QC Type Website Authentication (0.4.0.1862.1.6.3)\r\n"
       u"[3]QC Statement:\r\n"
       u"     Statement=QC PKI Disclosure Statements (0.4.0.1862.1.5)\r\n"
       u"     PDS=https://pds.example/en (en)\r\n"
       u"[4]QC Statement:\r\n"
       u"     Statement=QC Retention Period (0.4.0.1862.1.3)\r\n"
       u"     Retention Period=15 years"},
      // Present with an empty value: the row says so.
      {"1.3.6.1.4.1.11129.2.4.3", nul(), u"NULL"},
      {"1.3.6.1.5.5.7.48.1.5", nul(), u"NULL"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.oid, c.value), c.text) << c.oid;
}

TEST_F(ExtensionText, SignedCertificateTimestamps) {
  // RFC 6962: a list of serialized timestamps, each version, log ID, time in
  // milliseconds since 1970, extensions, hash and signature algorithm, signature.
  Bytes timestamp = {0x00};
  // Version 0, a 32-byte log ID counting 00 to 1F, the 8-byte time, then rest: a zero extensions
  // length, hash 4, signature 3, and a two-byte length 2 before CA FE.
  for (int i = 0; i < 32; ++i) timestamp.push_back(static_cast<uint8_t>(i));
  const Bytes time = {0x00, 0x00, 0x01, 0x74, 0x87, 0x6E, 0x80, 0x7B};  // 1600000000123
  timestamp.insert(timestamp.end(), time.begin(), time.end());
  const Bytes rest = {0x00, 0x00, 0x04, 0x03, 0x00, 0x02, 0xCA, 0xFE};
  timestamp.insert(timestamp.end(), rest.begin(), rest.end());
  // Each item and then the whole body get a two-byte big-endian length, and the result is wrapped
  // in an OCTET STRING.
  auto list = [](std::initializer_list<Bytes> items) {
    Bytes body;
    for (const Bytes& item : items) {
      body.push_back(static_cast<uint8_t>(item.size() >> 8));
      body.push_back(static_cast<uint8_t>(item.size()));
      body.insert(body.end(), item.begin(), item.end());
    }
    Bytes whole = {static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
    whole.insert(whole.end(), body.begin(), body.end());
    return tlv(kTagOctetString, whole);
  };
  // The time prints day.month.year with milliseconds in UTC, and the log ID is shown in both hex
  // and Base64.
  const Text block =
      u"     Version=v1 (0)\r\n"
      u"     Log ID=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\r\n"
      u"     Log ID (Base64)=AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\r\n"
      u"     Timestamp=13.09.2020 12:26:40.123 UTC\r\n"
      u"     Extensions=none\r\n"
      u"     Hash Algorithm=SHA-256 (4)\r\n"
      u"     Signature Algorithm=ECDSA (3)\r\n"
      u"     Signature=CA FE";
  EXPECT_EQ(format("1.3.6.1.4.1.11129.2.4.2", list({timestamp, timestamp})),
            u"[1]Signed Certificate Timestamp:\r\n" + block + u"\r\n[2]Signed Certificate Timestamp:\r\n" + block);
  // A timestamp cut short: the ones before it, then the bytes from there on.
  Bytes cut(timestamp.begin(), timestamp.begin() + 20);
  // Twenty bytes end the second timestamp inside its log ID.
  const Bytes malformed = list({timestamp, cut});
  // Undecoded starts at the second item's length: skip the OCTET STRING header, the list length,
  // the first item's length and the first item.
  EXPECT_EQ(format("1.3.6.1.4.1.11129.2.4.2", malformed),
            u"[1]Signed Certificate Timestamp:\r\n" + block + u"\r\nUndecoded=" +
                FormatHex(ByteView(malformed).subspan(2 + 2 + 2 + timestamp.size())));
}

TEST_F(ExtensionText, NoValueIsLeftWithoutText) {
  // isHex starts false, so the later EXPECT_TRUE shows the call set it.
  bool isHex = false;
  // Not what the type holds: the generic dump, as before.
  EXPECT_EQ(format("2.5.29.17", seq({str(kTagUtf8String, "not a name")}), &isHex), u"not a name");
  // With nothing readable inside, the whole encoding comes out as spaced hex and isHex is set.
  EXPECT_EQ(format("1.2.3.4", seq({}), &isHex), u"30 00");
  EXPECT_TRUE(isHex);
  EXPECT_EQ(format("1.2.3.4", tlv(kTagOctetString, {}), &isHex), u"04 00");
}

TEST_F(ExtensionText, NamesOfTodaysAlgorithmsAndAttributeTypes) {
  // FormatOID puts the name first and the dotted number in brackets.
  EXPECT_EQ(FormatOID("1.3.101.112"), u"Ed25519 [1.3.101.112]");
  EXPECT_EQ(FormatOID("2.16.840.1.101.3.4.3.18"), u"ML-DSA-65 [2.16.840.1.101.3.4.3.18]");
  EXPECT_EQ(FormatOID("1.3.6.1.4.1.11129.2.4.2"), u"Signed Certificate Timestamp List [1.3.6.1.4.1.11129.2.4.2]");
  // The platform's name wins over the built-in one.
  EXPECT_EQ(FormatOID("1.2.840.113549.1.1.1"), u"RSA [1.2.840.113549.1.1.1]");
  // forms.list does not keep the encoding order: the three RDNs come out as businessCategory, CN,
  // jurisdictionC, with the jurisdiction type under the short label jurisdictionC.
  const NameForms forms = BuildNameForms(
      name({{"1.3.6.1.4.1.311.60.2.1.3", "US"}, {"2.5.4.15", "Private Organization"}, {"2.5.4.3", "ev.example"}}), true);
  EXPECT_EQ(forms.list, (std::vector<Text>{u"businessCategory=Private Organization", u"CN=ev.example", u"jurisdictionC=US"}));
  // SplitRDN maps that short label back to its long name.
  EXPECT_EQ(SplitRDN(u"jurisdictionC=US").longName, u"Jurisdiction Country");
}

TEST_F(ExtensionText, CertificatePoliciesWithTheirQualifiers) {
  // The first policy has a CPS URI qualifier and a user notice carrying a notice reference
  // (organization and numbers 1, 2) and explicit text. The second policy has no qualifiers.
  const Bytes policies = seq({
      seq({oid("2.23.140.1.2.2"),
           seq({seq({oid("1.3.6.1.5.5.7.2.1"), str(kTagIa5String, "http://www.example.hu/docs/")}),
                seq({oid("1.3.6.1.5.5.7.2.2"),
                     seq({seq({str(kTagUtf8String, "Example CA"), seq({tlv(kTagInteger, {1}), tlv(kTagInteger, {2})})}),
                          str(kTagUtf8String, "OV SSL certificate.")})})})}),
      seq({oid("1.2.3.4")}),
  });
  // Never the platform's: its formatter loads libraries that 32-bit Wine's loader does not survive.
  platform_.texts["2.5.29.32"] = u"Platform text";
  // The platform text set above is ignored for 2.5.29.32. Qualifiers are numbered
  // [policy,qualifier], and each level indents five more spaces.
  EXPECT_EQ(format("2.5.29.32", policies),
            u"[1]Certificate Policy:\r\n"
            u"     Policy Identifier=Organization Validated (2.23.140.1.2.2)\r\n"
            u"     [1,1]Policy Qualifier Info:\r\n"
            u"          Policy Qualifier Id=CPS\r\n"
            u"          Qualifier:\r\n"
            u"               http://www.example.hu/docs/\r\n"
            u"     [1,2]Policy Qualifier Info:\r\n"
            u"          Policy Qualifier Id=User Notice\r\n"
            u"          Qualifier:\r\n"
            u"               Notice Reference:\r\n"
            u"                    Organization=Example CA\r\n"
            u"                    Notice Number=1, 2\r\n"
            u"               Notice Text=OV SSL certificate.\r\n"
            u"[2]Certificate Policy:\r\n"
            u"     Policy Identifier=1.2.3.4");
}
