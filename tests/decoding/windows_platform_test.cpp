// The real Windows services, where the Windows trees run the tests.
#ifdef _WIN32

#include <gtest/gtest.h>

#include "decoding/attribute_value.h"
#include "decoding/der_builder.h"
#include "decoding/oid_format.h"
#include "platform/crypt_handles.h"
#include "platform/windows_platform_services.h"

using namespace asn;

class WindowsPlatform : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallWindowsPlatformServices(); }
  void TearDown() override { setPlatform(nullptr); }
};

TEST_F(WindowsPlatform, OidTableAndRdnKeys) {
  EXPECT_EQ(asn::platform().oidName("1.2.840.113549.1.1.1"), u"RSA");
  EXPECT_EQ(FormatOID("1.2.840.113549.1.1.1"), u"RSA [1.2.840.113549.1.1.1]");
  EXPECT_EQ(asn::platform().rdnKey("2.5.4.3"), u"CN");
  EXPECT_EQ(asn::platform().rdnKey("1.2.840.113549.1.9.1"), u"E");
  EXPECT_EQ(asn::platform().oidName("1.2.3.4.5.6.7"), u"");
  // The keys the name list relies on, as the platform's table writes them.
  const struct {
    const char* oid;
    const char16_t* key;
  } keys[] = {{"2.5.4.11", u"OU"}, {"2.5.4.10", u"O"}, {"2.5.4.7", u"L"}, {"2.5.4.8", u"S"},
              {"2.5.4.6", u"C"},   {"2.5.4.4", u"SN"}, {"2.5.4.12", u"T"}, {"2.5.4.42", u"G"},
              {"2.5.4.43", u"I"},  {"2.5.4.5", u"SERIALNUMBER"}, {"0.9.2342.19200300.100.1.25", u"DC"}};
  for (const auto& k : keys) EXPECT_EQ(asn::platform().rdnKey(k.oid), k.key) << k.oid;
  EXPECT_EQ(asn::platform().compareNoCase(u"alpha", u"ALPHA"), 0);
  EXPECT_LT(asn::platform().compareNoCase(u"alpha", u"Beta"), 0);
  EXPECT_EQ(asn::platform().decodeAnsi(asn::testing::ascii("abc")), u"abc");
}

TEST_F(WindowsPlatform, FormatterTextWinsWithoutHex) {
  using namespace asn::testing;
  const Bytes basicConstraints = seq({tlv(kTagBoolean, {0xFF})});
  bool isHex = true;
  const Text text = FormatAttributeValue("2.5.29.19", basicConstraints, isHex);
  EXPECT_FALSE(isHex);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find(u"FF"), Text::npos);  // not a dump of the bytes
  EXPECT_NE(text.back(), u'\n');
}

TEST_F(WindowsPlatform, HandleOwnersCloseWhatTheyHold) {
  platform::CertStore store(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
  ASSERT_TRUE(store);
  platform::CryptProvider provider;
  EXPECT_TRUE(CryptAcquireContextW(provider.receive(), nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  EXPECT_TRUE(provider);
  platform::KernelHandle none(INVALID_HANDLE_VALUE);  // closing it is skipped
}

#endif  // _WIN32
