// The real Windows services, where the Windows trees run the tests.
#ifdef _WIN32

#include <gtest/gtest.h>

#include "decoding/attribute_value.h"
#include "decoding/der_builder.h"
#include "decoding/oid_format.h"
#include "decoding/text_convert.h"
#include "platform/crypt_handles.h"
#include "platform/windows_platform_services.h"

using namespace asn;

// Each test gets the Windows services installed as the global platform before it runs. The
// platform is cleared afterwards, so no later test picks up these services by accident.
class WindowsPlatform : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallWindowsPlatformServices(); }
  void TearDown() override { setPlatform(nullptr); }
};

// Checks the platform's OID lookups: friendly names, the "name [dotted OID]" form that FormatOID
// builds from them, and the short keys used for the parts of a distinguished name.
TEST_F(WindowsPlatform, OidTableAndRdnKeys) {
  EXPECT_EQ(asn::platform().oidName("1.2.840.113549.1.1.1"), u"RSA");
  EXPECT_EQ(FormatOID("1.2.840.113549.1.1.1"), u"RSA [1.2.840.113549.1.1.1]");
  EXPECT_EQ(asn::platform().rdnKey("2.5.4.3"), u"CN");
  EXPECT_EQ(asn::platform().rdnKey("1.2.840.113549.1.9.1"), u"E");
  // An OID that the platform's table lacks gives an empty name, not an error.
  EXPECT_EQ(asn::platform().oidName("1.2.3.4.5.6.7"), u"");
  // The keys the name list relies on, as the platform's table writes them.
  const struct {
    const char* oid;
    const char16_t* key;
  } keys[] = {{"2.5.4.11", u"OU"}, {"2.5.4.10", u"O"}, {"2.5.4.7", u"L"}, {"2.5.4.8", u"S"},
              {"2.5.4.6", u"C"},   {"2.5.4.4", u"SN"}, {"2.5.4.12", u"T"}, {"2.5.4.42", u"G"},
              {"2.5.4.43", u"I"},  {"2.5.4.5", u"SERIALNUMBER"}, {"0.9.2342.19200300.100.1.25", u"DC"}};
  // Streaming the OID into the failure message names the key that went wrong.
  for (const auto& k : keys) EXPECT_EQ(asn::platform().rdnKey(k.oid), k.key) << k.oid;
  // The comparison ignores case and returns a sign like a three-way compare, so "alpha" sorts
  // before "Beta" even though lowercase letters have higher code points.
  EXPECT_EQ(asn::platform().compareNoCase(u"alpha", u"ALPHA"), 0);
  EXPECT_LT(asn::platform().compareNoCase(u"alpha", u"Beta"), 0);
  EXPECT_EQ(asn::platform().decodeAnsi(asn::testing::ascii("abc")), u"abc");
}

// The platform's formatter for basic constraints must produce readable text, clear the hex flag
// and leave no trailing line break.
TEST_F(WindowsPlatform, FormatterTextWinsWithoutHex) {
  using namespace asn::testing;
  // A SEQUENCE holding one BOOLEAN, whose content byte 0xFF is the DER encoding of TRUE.
  const Bytes basicConstraints = seq({tlv(kTagBoolean, {0xFF})});
  // Starts true so that the test proves the call clears it.
  bool isHex = true;
  const Text text = FormatAttributeValue("2.5.29.19", basicConstraints, isHex);
  EXPECT_FALSE(isHex);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find(u"FF"), Text::npos);  // not a dump of the bytes
  EXPECT_NE(text.back(), u'\n');
}

// The platform's formatter of name lists loses entries on some systems (one
// longer than the last, an IPv6 address): each row still shows every name.
TEST_F(WindowsPlatform, ListsOfNamesShowEveryName) {
  using namespace asn::testing;
  // Builds a context-specific tagged value. The constructed flag is set only for tags that wrap
  // further encodings, as the nested distribution-point names below need.
  auto ctx = [](unsigned number, const Bytes& content, bool constructed = false) {
    return tlv(contextTag(number, constructed), content);
  };
  // Sixteen bytes, so the IP entry is read as an IPv6 address. Its case expects only the "IP
  // Address=" prefix, so any text for the address passes.
  const Bytes ipv6 = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const struct {
    const char* oid;
    Bytes value;
    std::vector<Text> lines;
  } cases[] = {
      {"2.5.29.17", seq({ctx(2, ascii("cloudflare.com")), ctx(2, ascii("*.ns.cloudflare.com"))}),
       {u"DNS Name=cloudflare.com", u"DNS Name=*.ns.cloudflare.com"}},
      {"2.5.29.17", seq({ctx(2, ascii("one.example")), ctx(1, ascii("someone@example.com")), ctx(6, ascii("https://example.com/x"))}),
       {u"DNS Name=one.example", u"RFC822 Name=someone@example.com", u"URL=https://example.com/x"}},
      {"2.5.29.17", seq({ctx(2, ascii("a.example")), ctx(2, ascii("b.example")), ctx(7, {10, 0, 0, 1})}),
       {u"DNS Name=a.example", u"DNS Name=b.example", u"IP Address=10.0.0.1"}},
      {"2.5.29.17", seq({ctx(2, ascii("v6.example")), ctx(7, ipv6)}), {u"DNS Name=v6.example", u"IP Address="}},
      {"2.5.29.18", seq({ctx(2, ascii("issuer.example")), ctx(1, ascii("ca-operations@issuer.example"))}),
       {u"DNS Name=issuer.example", u"RFC822 Name=ca-operations@issuer.example"}},
      {"1.3.6.1.5.5.7.1.1",
       seq({seq({oid("1.3.6.1.5.5.7.48.2"), ctx(6, ascii("http://crt.example.com/intermediate-ca.crt"))}),
            seq({oid("1.3.6.1.5.5.7.48.1"), ctx(6, ascii("http://ocsp.example.com"))})}),
       {u"URL=http://crt.example.com/intermediate-ca.crt", u"URL=http://ocsp.example.com"}},
      {"2.5.29.31",
       seq({seq({ctx(0, ctx(0, ctx(6, ascii("http://crl.example.com/ca.crl")), true), true)}),
            seq({ctx(0, ctx(0, ctx(6, ascii("http://crl2.example.com/a-much-longer-name.crl")), true), true)})}),
       {u"URL=http://crl.example.com/ca.crl", u"URL=http://crl2.example.com/a-much-longer-name.crl"}},
      {"2.5.29.35",
       seq({ctx(0, {0xAB, 0xCD}), ctx(1, cat({ctx(2, ascii("a.example")), ctx(6, ascii("http://issuer.example/"))}), true),
            ctx(2, {0x10, 0x01})}),
       {u"DNS Name=a.example", u"URL=http://issuer.example/", u"=10 01"}},
  };
  for (const auto& c : cases) {
    bool isHex = true;
    const Text text = FormatAttributeValue(c.oid, c.value, isHex);
    EXPECT_FALSE(isHex) << c.oid;
    for (const Text& line : c.lines)
      EXPECT_NE(text.find(line), Text::npos) << c.oid << ": " << TextToUtf8(line) << " in " << TextToUtf8(text);
  }
}

// A plain TEST without the fixture: it calls CryptDecodeObjectEx directly and compares the result
// with the library's own reader. Both inputs carry one content byte but write its length in long
// form (0x81 0x01 and 0x82 0x00 0x01), where DER would use a single length byte.
TEST(PlatformDecoder, OpensLengthsInALongerFormThanNeededAsTheReaderDoes) {
  // The reader's DefiniteLengths mode follows this: what the platform opens
  // opens here too.
  for (const Bytes& der : {Bytes{0x04, 0x81, 0x01, 0x2A}, Bytes{0x04, 0x82, 0x00, 0x01, 0x2A}}) {
    CRYPT_DATA_BLOB* blob = nullptr;
    DWORD size = 0;
    // With CRYPT_DECODE_ALLOC_FLAG the API allocates the result itself, so the pointer must later
    // be released with LocalFree.
    ASSERT_TRUE(CryptDecodeObjectEx(X509_ASN_ENCODING, X509_OCTET_STRING, der.data(), static_cast<DWORD>(der.size()),
                                    CRYPT_DECODE_ALLOC_FLAG, nullptr, &blob, &size))
        << der.size();
    ASSERT_EQ(blob->cbData, 1u);
    EXPECT_EQ(blob->pbData[0], 0x2A);
    LocalFree(blob);
    // The reader must accept the same non-minimal lengths and yield the same one-byte content.
    EXPECT_EQ(readSingle(der).content.size(), 1u);
  }
}

// The owners close their handles when they leave scope, and the test passes if that happens
// without a failure. The provider is filled through receive(), which hands the API the address to
// write into.
TEST_F(WindowsPlatform, HandleOwnersCloseWhatTheyHold) {
  platform::CertStore store(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
  ASSERT_TRUE(store);
  platform::CryptProvider provider;
  // CRYPT_VERIFYCONTEXT acquires a context without a key container, so no stored keys are needed.
  EXPECT_TRUE(CryptAcquireContextW(provider.receive(), nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  EXPECT_TRUE(provider);
  platform::KernelHandle none(INVALID_HANDLE_VALUE);  // closing it is skipped
}

#endif  // _WIN32
