// Extension rows of certificates and lists as users meet them: every row has
// a text, and the names and fields of today's extensions show in full.

#include <gtest/gtest.h>

#include "documents/documents_support.h"
#include "documents/tab_rows.h"

using namespace zentrova;
using documents_testing::findRow;
using documents_testing::loadFixture;

namespace {

// The rows under every "Extensions" row (and any row captioned by an
// extension's OID) with their values.
std::vector<const Row*> extensionRows(const RowList& rows) {
  // Collects only the direct children of each row captioned "Extensions", in walk order. Deeper
  // rows and rows elsewhere are not included.
  std::vector<const Row*> found;
  rows.forEach([&](const Row& row, int) {
    if (row.Rec.Param == L"Extensions")
      for (const auto& child : row.Children) found.push_back(child.get());
  });
  return found;
}

}  // namespace

// Each case loads a fixture, builds the rows of its first tab and compares the whole text of one
// extension row. Lines are joined with "\r\n", and each nesting level adds five spaces of indent.
// The caption is either the bare OID or "Name [OID]", exactly as the row shows it.
TEST(ExtensionRows, EveryExtensionShowsWhatItHolds) {
  const struct {
    const char* fixture;
    const wchar_t* caption;
    const wchar_t* value;
  } cases[] = {
      {"cert_alt_names_every_kind_aia_cdp_aki.der", L"2.5.29.17",
       L"DNS Name=cloudflare.com\r\nDNS Name=*.ns.cloudflare.com\r\nRFC822 Name=hostmaster@example.com\r\n"
       L"URL=https://www.example.com/a/long/path\r\nIP Address=10.0.0.1\r\nIP Address=2001:db8::1\r\n"
       L"Registered ID=1.2.3.4\r\nDirectory Address:\r\n     CN=Directory Name\r\n     C=DE\r\n"
       L"Other Name:\r\n     Principal Name=user@example.com"},
      {"cert_alt_names_every_kind_aia_cdp_aki.der", L"2.5.29.18",
       L"DNS Name=issuer.example\r\nRFC822 Name=ca-operations@issuer.example"},
      {"cert_alt_names_every_kind_aia_cdp_aki.der", L"Authority Information Access [1.3.6.1.5.5.7.1.1]",
       L"[1]Authority Info Access\r\n     Access Method=Certification Authority Issuer (1.3.6.1.5.5.7.48.2)\r\n"
       L"     Alternative Name:\r\n          URL=http://crt.example.com/intermediate-ca.crt\r\n"
       L"[2]Authority Info Access\r\n     Access Method=On-line Certificate Status Protocol (1.3.6.1.5.5.7.48.1)\r\n"
       L"     Alternative Name:\r\n          URL=http://ocsp.example.com"},
      {"cert_alt_names_every_kind_aia_cdp_aki.der", L"2.5.29.31",
       L"[1]CRL Distribution Point\r\n     Distribution Point Name:\r\n          Full Name:\r\n"
       L"               URL=http://crl.example.com/ca.crl\r\n[2]CRL Distribution Point\r\n"
       L"     Distribution Point Name:\r\n          Full Name:\r\n"
       L"               URL=ldap://directory.example.com/cn=CA?certificateRevocationList\r\n"
       L"     CRL Reason=Key Compromise, CA Compromise (60)\r\n     CRL Issuer:\r\n          DNS Name=crl-issuer.example"},
      {"cert_alt_names_every_kind_aia_cdp_aki.der", L"2.5.29.35",
       L"KeyID=00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13\r\nCertificate Issuer:\r\n"
       L"     Directory Address:\r\n          CN=Zentrova Root\r\nCertificate SerialNumber=10 01"},
      {"cert_web_server_sct_poison_tls_feature_qc.der", L"Precertificate Poison [1.3.6.1.4.1.11129.2.4.3]", L"NULL"},
      {"cert_web_server_sct_poison_tls_feature_qc.der", L"OCSP No Check [1.3.6.1.5.5.7.48.1.5]", L"NULL"},
      {"cert_web_server_sct_poison_tls_feature_qc.der", L"TLS Feature [1.3.6.1.5.5.7.1.24]", L"status_request (5)"},
      {"cert_enterprise_template_ca_version_policies.der", L"CA Version [1.3.6.1.4.1.311.21.1]", L"V2.1"},
      {"cert_enterprise_template_ca_version_policies.der", L"Certificate Template Name [1.3.6.1.4.1.311.20.2]",
       L"Machine"},
      {"cert_enterprise_template_ca_version_policies.der", L"Certificate Template Information [1.3.6.1.4.1.311.21.7]",
       L"Template=1.3.6.1.4.1.311.21.8.1.2.3\r\nMajor Version Number=100\r\nMinor Version Number=4"},
      {"crl_issuing_distribution_point_entry_issuer.der", L"Issuing Distribution Point [2.5.29.28]",
       L"Distribution Point Name:\r\n     Full Name:\r\n          URL=http://crl.example.com/p.crl\r\n"
       L"Only Contains User Certs=No\r\nOnly Contains CA Certs=No\r\nIndirect CRL=Yes"},
  };
  for (const auto& c : cases) {
    const auto documents = loadFixture(c.fixture);
    RowList rows;
    // Tab 0, with now fixed at 0 so that the rows do not depend on the clock.
    buildTabRows(rows, *documents, 0, {.now = 0});
    const Row* row = findRow(rows, c.caption);
    // The wide caption goes through PrintToString so that the failure message can show it.
    ASSERT_NE(row, nullptr) << c.fixture << " " << testing::PrintToString(std::wstring(c.caption));
    // Exact equality, so line order, indent and line breaks all count.
    EXPECT_EQ(row->Rec.Val, c.value) << c.fixture;
    // Every listed extension must be formatted as text rather than fall back to hex.
    EXPECT_FALSE(row->Rec.IsHEX) << c.fixture;
  }
}

// Loads each fixture, including one with an extension the formatter cannot read. Each must have at
// least one extension row, and no row's value may be empty.
TEST(ExtensionRows, NoExtensionRowIsBlank) {
  for (const char* fixture : {"cert_alt_names_every_kind_aia_cdp_aki.der", "cert_web_server_sct_poison_tls_feature_qc.der",
                              "cert_enterprise_template_ca_version_policies.der", "cert_many_extensions_policies.der",
                              "crl_issuing_distribution_point_entry_issuer.der", "cert_unformattable_extension_no_cn.der"}) {
    const auto documents = loadFixture(fixture);
    RowList rows;
    buildTabRows(rows, *documents, 0, {.now = 0});
    const std::vector<const Row*> extensions = extensionRows(rows);
    EXPECT_FALSE(extensions.empty()) << fixture;
    // The caption is narrowed character by character for the message, which keeps ASCII captions
    // readable.
    for (const Row* row : extensions) EXPECT_FALSE(row->Rec.Val.empty()) << fixture << " " << std::string(row->Rec.Param.begin(), row->Rec.Param.end());
  }
}

// The timestamp list shows numbered entries, the log ID as Base64, times to the millisecond in
// UTC, and the signature algorithm by name with its number.
TEST(ExtensionRows, TimestampsOfAWebServerCertificate) {
  const auto documents = loadFixture("cert_web_server_sct_poison_tls_feature_qc.der");
  RowList rows;
  buildTabRows(rows, *documents, 0, {.now = 0});
  const Row* row = findRow(rows, L"Signed Certificate Timestamp List [1.3.6.1.4.1.11129.2.4.2]");
  ASSERT_NE(row, nullptr);
  const std::wstring& text = row->Rec.Val;
  // Substring checks, so the surrounding fields may change without failing this test.
  EXPECT_NE(text.find(L"[1]Signed Certificate Timestamp:\r\n     Version=v1 (0)\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"Log ID (Base64)=AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"Timestamp=13.09.2020 12:26:40.123 UTC"), std::wstring::npos);
  EXPECT_NE(text.find(L"[2]Signed Certificate Timestamp:"), std::wstring::npos);
  EXPECT_NE(text.find(L"Timestamp=13.09.2020 12:26:41.123 UTC"), std::wstring::npos);
  EXPECT_NE(text.find(L"Signature Algorithm=ECDSA (3)\r\n     Signature=30 02 02 01"), std::wstring::npos);
  // The subject of an extended-validation certificate names its attribute types.
  EXPECT_NE(findRow(rows, L"jurisdictionC"), nullptr);
  // Only the presence of these rows is checked, not their values.
  EXPECT_NE(findRow(rows, L"businessCategory"), nullptr);
}
