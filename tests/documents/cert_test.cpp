// The certificate document, its rows, and its chain status texts.

#include <gtest/gtest.h>

#include <stdexcept>

#include "documents/cert.h"
#include "documents/cert_rows.h"
#include "documents/documents_support.h"
#include "documents/trust_status.h"

using namespace zentrova;

namespace {

using documents_testing::readFixture;

// Parses a fixture into a certificate and wraps it in a TCert with an optional display name. Each
// call parses afresh, so a test may hold several certificates at once.
std::unique_ptr<TCert> certificate(const std::string& name, const std::wstring& displayName = {}) {
  return std::make_unique<TCert>(crypto::parseCertificate(readFixture(name)), displayName);
}

using documents_testing::findRow;
using documents_testing::rowShapes;

// 01.07.2050 12:00, well inside every fixture's validity.
constexpr asn::DateTime kMidCentury = 54970.5;

}  // namespace

TEST(Cert, FieldsOfAnRsaCertificate) {
  const auto cert = certificate("cert_rsa2048.der", L"Shown Name");
  EXPECT_EQ(cert->ContentType, 1u);
  EXPECT_EQ(cert->Version, L"V3");
  // Serial numbers are shown as hex bytes separated by spaces.
  EXPECT_EQ(cert->SerialNumber, L"10 01");
  EXPECT_EQ(cert->SignAlgOID, L"1.2.840.113549.1.1.11");
  EXPECT_EQ(cert->SignAlgParam, L"05 00");
  EXPECT_EQ(cert->IssuerShort, L"Zentrova Test CA");
  EXPECT_EQ(cert->SubjectShort, L"RSA Signer");
  EXPECT_EQ(cert->SubjectStr, L"2.5.4.3=RSA Signer, 2.5.4.10=Zentrova Tests");
  EXPECT_FALSE(cert->SelfSigned);
  // The two key lengths differ for the same key, and the row text later shows both, as "2048
  // (2160) bits".
  EXPECT_EQ(cert->PublicKey().Len0, 2048u);
  EXPECT_EQ(cert->PublicKey().Len, 2160u);
  EXPECT_EQ(cert->DisplayName, L"Shown Name");
  // Thumbprints use two hex digits per byte with one space between bytes: 20 bytes give 20*3-1 =
  // 59 characters, and 16 bytes give 47.
  EXPECT_EQ(cert->SHA1HASH.size(), 20u * 3 - 1);
  EXPECT_EQ(cert->MD5HASH.size(), 16u * 3 - 1);
  // The trust status stays empty until SetTrustStatus starts a check.
  EXPECT_TRUE(cert->TrustStatus.empty());
  ASSERT_FALSE(cert->Exts().empty());
  EXPECT_EQ(cert->Exts()[0].PropOID, L"2.5.29.19");
  EXPECT_FALSE(cert->Exts()[0].IsHEX);
  // The document keeps the exact bytes it was parsed from.
  EXPECT_EQ(cert->Data, readFixture("cert_rsa2048.der"));
}

TEST(Cert, VersionIsTheFieldPlusOne) {
  // A version X.509 does not define is shown as it stands, as the other
  // documents show theirs, not left empty.
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"cert_v1_no_extensions.der", L"V1"},
      {"cert_v2_unique_ids.der", L"V2"},
      {"cert_rsa2048.der", L"V3"},
      {"cert_version_field_7.der", L"V8"},
  };
  // The text is "V" followed by the stored field plus one, so a field of 7 reads "V8".
  for (const auto& [file, version] : cases) EXPECT_EQ(certificate(file)->Version, version) << file;
  // The "Version" row is not empty.
  const auto seven = certificate("cert_version_field_7.der");
  TDocuments documents;
  RowList rows;
  // kMidCentury lies inside the validity period, so no date row is flagged.
  BuildCertRows(rows, *seven, documents, kMidCentury);
  ASSERT_TRUE(findRow(rows, L"Version"));
  EXPECT_EQ(findRow(rows, L"Version")->Rec.Val, L"V8");
}

TEST(Cert, EdgeCasesOfTheDocument) {
  const auto v1 = certificate("cert_v1_no_extensions.der");
  EXPECT_EQ(v1->Version, L"V1");
  // A version 1 certificate has neither unique ID, and both stay empty strings.
  EXPECT_TRUE(v1->IssuerID.empty());
  EXPECT_TRUE(v1->SubjectID.empty());
  EXPECT_TRUE(v1->Exts().empty());

  const auto v2 = certificate("cert_v2_unique_ids.der");
  EXPECT_EQ(v2->Version, L"V2");
  // Unique IDs are shown as uppercase hex bytes.
  EXPECT_EQ(v2->IssuerID, L"A1 B2 C3");
  EXPECT_EQ(v2->SubjectID, L"D4 E5 F0");

  EXPECT_TRUE(certificate("ca_rsa2048.der")->SelfSigned);
  // The flag is expected here too, where the fixture's issuer and subject names match but another
  // key signed it.
  EXPECT_TRUE(certificate("cert_same_names_other_signer.der")->SelfSigned);

  // Without a common name, the short subject falls back to the organization. An extension the
  // formatter cannot read keeps its bare OID as caption and its raw bytes as uppercase hex, with
  // IsHEX set.
  const auto odd = certificate("cert_unformattable_extension_no_cn.der");
  EXPECT_EQ(odd->SubjectShort, L"Only An Organization");
  ASSERT_EQ(odd->Exts().size(), 1u);
  EXPECT_EQ(odd->Exts()[0].PropStr, L"1.3.6.1.4.1.99999.1");
  EXPECT_TRUE(odd->Exts()[0].IsHEX);
  EXPECT_EQ(odd->Exts()[0].PropVal, L"10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23");

  const auto nameless = certificate("cert_no_cn_no_o.der");
  // With neither a common name nor an organization, both short names are empty.
  EXPECT_TRUE(nameless->IssuerShort.empty());
  EXPECT_TRUE(nameless->SubjectShort.empty());

  // Key sizes we can tell for every key type we know.
  const std::vector<std::pair<const char*, uint32_t>> sizes = {
      {"cert_ec_p256.der", 256}, {"cert_ec_p384.der", 384}, {"cert_ed25519.der", 256}, {"cert_dsa2048.der", 2048}};
  for (const auto& [file, bits] : sizes) EXPECT_EQ(certificate(file)->PublicKey().Len0, bits) << file;
}

// Compares every row as "caption|kind|colour" in order. Each colour marks one section of the
// certificate, and child rows are indented by two spaces.
TEST(CertRows, RowsKindsAndColoursInOrder) {
  const auto cert = certificate("cert_v2_unique_ids.der", L"Named");
  TDocuments documents;
  documents.FormatType = 1;
  RowList rows;
  BuildCertRows(rows, *cert, documents, kMidCentury);
  const std::vector<std::wstring> expected = {
      L"Format|0|D0FFFF",           L"Version|0|D0FFFF",          L"Serial number|2|D0FFFF",
      L"Signature algorithm|0|D0FFFF", L"Signature parameters|2|D0FFFF", L"Valid from|0|D0FFFF",
      L"Valid to|0|D0FFFF",         L"Status|7|D0FFFF",           L"Issuer unique ID|2|FFFFF4",
      L"Issuer|0|FFFFF4",           L"  CN|5|FFFFF4",             L"  O|5|FFFFF4",
      L"Subject unique ID|2|E0FFE9", L"Subject|0|E0FFE9",         L"  CN|5|E0FFE9",
      L"Public key algorithm|0|E9E9E9", L"Public key length|0|E9E9E9", L"Public key parameters|2|E9E9E9",
      L"Display name|0|E9FFFF",     L"SHA1 Thumbprint|2|E9FFFF",  L"MD5 Thumbprint|2|E9FFFF",
      L"Public key|2|E9E9E9",
  };
  EXPECT_EQ(rowShapes(rows), expected);
  EXPECT_EQ(findRow(rows, L"Format")->Rec.Val, L"Binary X.509 Certificate");
  EXPECT_EQ(findRow(rows, L"Valid from")->Rec.Val.substr(0, 10), L"01.01.2000");
  EXPECT_EQ(findRow(rows, L"CN")->Rec.Descr, L"Common Name");
  // The issuer row opens expanded, and its name parts are single-line rows.
  EXPECT_TRUE(findRow(rows, L"Issuer")->Expanded);
  EXPECT_FALSE(findRow(rows, L"CN")->MultiLine);
  EXPECT_EQ(findRow(rows, L"Public key length")->Rec.Val, L"2048 (2160) bits");
}

TEST(CertRows, ExtensionsCriticalAndAbsent) {
  TDocuments documents;
  RowList withExtensions;
  BuildCertRows(withExtensions, *certificate("cert_rsa2048.der"), documents, kMidCentury);
  // findRow returns null when no row matches, so the pointer is checked before use.
  const Row* extensions = findRow(withExtensions, L"Extensions");
  ASSERT_NE(extensions, nullptr);
  EXPECT_TRUE(extensions->Expanded);
  ASSERT_FALSE(extensions->Children.empty());
  EXPECT_TRUE(extensions->Children[0]->MultiLine);
  // No display name was given here, so that row is left out.
  EXPECT_EQ(findRow(withExtensions, L"Display name"), nullptr);

  RowList v1;
  BuildCertRows(v1, *certificate("cert_v1_no_extensions.der"), documents, kMidCentury);
  // A version 1 certificate gets no extension rows and no unique-ID rows at all.
  EXPECT_EQ(findRow(v1, L"Extensions"), nullptr);
  EXPECT_EQ(findRow(v1, L"Issuer unique ID"), nullptr);
  EXPECT_EQ(findRow(v1, L"Subject unique ID"), nullptr);
}

// The "now" passed in decides which date row gets ntDateOut: a now before the start flags "Valid
// from", and a now after the end flags "Valid to".
TEST(CertRows, ValidityDatesFlaggedAgainstNow) {
  const auto cert = certificate("cert_rsa2048.der");
  TDocuments documents;
  struct Case {
    asn::DateTime now;
    TNodeType from, to;
  };
  const std::vector<Case> cases = {
      {kMidCentury, ntGeneral, ntGeneral},
      {30000.0, ntDateOut, ntGeneral},  // 1982: not yet valid
      {80000.0, ntGeneral, ntDateOut},  // 2119: expired
      {cert->Date1(), ntGeneral, ntGeneral},  // equal is not outside
  };
  for (const Case& c : cases) {
    RowList rows;
    BuildCertRows(rows, *cert, documents, c.now);
    EXPECT_EQ(findRow(rows, L"Valid from")->Rec.NodeType, c.from) << c.now;
    EXPECT_EQ(findRow(rows, L"Valid to")->Rec.NodeType, c.to) << c.now;
  }
}

TEST(CertRows, KeyLengthAndNameRowTexts) {
  TKey key;
  key.Len = 2160;
  key.Len0 = 0;
  // With Len0 at zero, the text says "not available" but still shows Len.
  EXPECT_EQ(KeyLengthText(key), L"not available (2160) bits");
  key.Len0 = 2048;
  EXPECT_EQ(KeyLengthText(key), L"2048 (2160) bits");

  RowList rows;
  // Each entry splits at its first '=': "CN=Example Root=1" gives key CN and value "Example
  // Root=1". Known keys get a description and others get none. An entry without '=' becomes a key
  // with an empty value.
  AddNameRows(rows, {L"CN=Example Root=1", L"OID.1.2.3=x", L"NoEquals"}, 0, nullptr);
  ASSERT_EQ(rows.rows().size(), 3u);
  EXPECT_EQ(rows.rows()[0]->Rec.Val, L"Example Root=1");
  EXPECT_EQ(rows.rows()[0]->Rec.Descr, L"Common Name");
  EXPECT_EQ(rows.rows()[1]->Rec.Param, L"OID.1.2.3");
  EXPECT_EQ(rows.rows()[1]->Rec.Descr, L"");
  EXPECT_EQ(rows.rows()[2]->Rec.Param, L"NoEquals");
  EXPECT_EQ(rows.rows()[2]->Rec.Val, L"");
}

// Read from the cases: nullopt means verification failed and zero means OK. Each set bit with a
// known text adds that text, in ascending bit order, joined by one space. Bits with no text are
// ignored, and when no known bit remains the result is "Undefined", as for 0x00010000 and 0x2.
TEST(TrustStatus, TextsFromErrorBits) {
  const std::wstring notTimeValid =
      L"This certificate or one of the certificates in the certificate chain is not time valid.";
  const std::wstring untrustedRoot = L"The certificate or certificate chain is based on an untrusted root.";
  const std::wstring unknown =
      L"The revocation status of the certificate or one of the certificates in the certificate chain is unknown.";
  const std::wstring offline =
      L"The revocation status of the certificate or one of the certificates in the certificate chain is either "
      L"offline or stale.";
  const std::vector<std::pair<std::optional<uint32_t>, std::wstring>> cases = {
      {std::nullopt, L"Verification error"},
      {0u, L"OK"},
      {0x21u, notTimeValid + L" " + untrustedRoot},
      {0x01000040u, unknown + L" " + offline},
      {0x00010000u, L"Undefined"},
      {0x00000002u, L"Undefined"},
      {0x00010020u, untrustedRoot},
      {0x00100001u, notTimeValid + L" The certificate has not been strong signed."},
      {0x02000000u,
       L"The end certificate does not have any resultant issuance policies, and one of the issuing certification "
       L"authority certificates has a policy constraints extension requiring it."},
  };
  // A missing result is printed as 0xFFFFFFFF in failure messages.
  for (const auto& [bits, text] : cases) EXPECT_EQ(TrustStatusText(bits), text) << (bits ? *bits : 0xFFFFFFFFu);
}

using documents_testing::HeldWorkers;

// SetTrustStatus starts exactly one worker, passing the certificate's bytes and its own address as
// identity. TakeValidationResult returns true once, after the worker has finished, and then clears
// CheckPrc.
TEST(TrustStatus, CertificateStartsItsWorkerAndTakesTheResultOnce) {
  HeldWorkers workers;
  auto cert = certificate("ca_rsa2048.der");
  cert->SetTrustStatus(workers);
  EXPECT_EQ(cert->TrustStatus, L"validating...");
  ASSERT_EQ(workers.started.size(), 1u);
  EXPECT_EQ(workers.started[0].der, cert->Data);
  EXPECT_EQ(workers.started[0].identity, cert.get());
  EXPECT_FALSE(cert->TakeValidationResult());  // not finished yet

  // The workers keep only a weak pointer, so this lock succeeds only because the certificate still
  // holds the hand-over.
  const auto handOver = workers.handOvers[0].lock();
  ASSERT_NE(handOver, nullptr);
  handOver->Status = L"OK";
  // Status is written before Finished is set, so the text is complete when the flag is seen.
  handOver->Finished.store(true);
  EXPECT_TRUE(cert->TakeValidationResult());
  EXPECT_EQ(cert->TrustStatus, L"OK");
  EXPECT_EQ(cert->CheckPrc, nullptr);
  // A second take finds nothing left to collect.
  EXPECT_FALSE(cert->TakeValidationResult());
}

// When the worker cannot start, the certificate shows "Verification error" at once. When a
// certificate is destroyed while its check runs, it sets Terminated on the hand-over.
TEST(TrustStatus, NoWorkerLeavesAVerdictAndADestroyedCertificateStopsItsWorker) {
  HeldWorkers refusing;
  refusing.refuse = true;
  auto lonely = certificate("ca_rsa2048.der");
  lonely->SetTrustStatus(refusing);
  EXPECT_EQ(lonely->TrustStatus, L"Verification error");

  HeldWorkers workers;
  auto doomed = certificate("ca_rsa2048.der");
  doomed->SetTrustStatus(workers);
  const auto handOver = workers.handOvers[0].lock();
  // The test's own shared pointer keeps the hand-over alive after the certificate is gone, so the
  // flag can still be read.
  doomed.reset();
  EXPECT_TRUE(handOver->Terminated.load());
}
