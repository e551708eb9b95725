// The signed-message document and its rows: signers in depth-first order, their
// time stamps of every kind, the verdicts, the certificates that tokens and
// nested signatures carry, the bound on nesting, and signers matched to their
// certificates by name or by key identifier.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "crypto/certificate.h"
#include "crypto/classify.h"
#include "decoding/oid_format.h"
#include "decoding/time_format.h"
#include "documents/document_lists.h"
#include "documents/documents_support.h"
#include "documents/message_documents.h"
#include "documents/sign_exts.h"
#include "documents/sign_rows.h"
#include "documents/tab_captions.h"
#include "documents/text.h"

using namespace zentrova;

namespace {

// Builds the fixture path from the ZENTROVA_FIXTURES directory and widens it one char at a time
// into the wide string that TDocuments takes as its file name.
std::wstring fixture(const std::string& name) {
  const std::string path = std::string(ZENTROVA_FIXTURES) + "/" + name;
  return std::wstring(path.begin(), path.end());
}

// Reads the whole fixture as raw bytes. If the file cannot be opened, the stream iterators meet at
// once and the vector is empty.
std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream in(std::string(ZENTROVA_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A signed file as the loader reads it: classified, then its message's
// documents.
std::unique_ptr<TDocuments> load(const std::string& name) {
  // The documents exist even when classification fails, so a file that is not a signed message
  // yields documents with no Sign.
  auto documents = std::make_unique<TDocuments>(fixture(name));
  const std::vector<uint8_t> bytes = readFixture(name);
  const std::optional<crypto::Classification> found = crypto::classify(bytes);
  if (!found) return documents;
  // The format type is set before LoadSignedMessage runs, and the format row in BuildSignRows
  // reads it later.
  documents->FormatType = static_cast<uint32_t>(found->formatType);
  LoadSignedMessage(*documents, crypto::parseSignedMessage(found->object), static_cast<uint32_t>(found->contentType));
  return documents;
}

// A UTC time as the trees show it in this machine's zone.
std::wstring local(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
  // Converts the UTC civil time to this machine's zone and formats it with milliseconds. If the
  // conversion fails, the placeholder text cannot equal any real attribute value, so the comparing
  // test fails.
  const auto shown = asn::UtcToLocal(asn::CivilTime{year, month, day, hour, minute, second, millisecond});
  return shown ? toWide(asn::FormatDateTimePrecise(*shown)) : L"(no local time)";
}

std::vector<std::wstring> topCaptions(const RowList& rows) {
  std::vector<std::wstring> out;
  // Only the top-level captions are collected; child rows are not visited.
  for (const auto& row : rows.rows()) out.push_back(row->Rec.Param);
  return out;
}

// Returns the first direct child with this caption, or nullptr. Callers that dereference the
// result at once rely on the row being present.
const Row* child(const Row& parent, const std::wstring& caption) {
  for (const auto& row : parent.Children)
    if (row->Rec.Param == caption) return row.get();
  return nullptr;
}

const Row* topRow(const RowList& rows, const std::wstring& caption) {
  for (const auto& row : rows.rows())
    if (row->Rec.Param == caption) return row.get();
  return nullptr;
}

// Builds a caption from a prefix and the displayed form of the OID, as the rows caption time
// stamps of a known kind.
std::wstring oidCaption(const wchar_t* prefix, const std::string& oid) {
  return std::wstring(prefix) + toWide(asn::FormatOID(oid));
}

}  // namespace

TEST(SignDocument, OneSignerWithItsFieldsRowsAndVerdict) {
  const auto documents = load("sign_one_signer_signing_time.p7s");
  ASSERT_TRUE(documents->Sign);
  const TSign& sign = *documents->Sign;
  EXPECT_EQ(sign.ContentType, 8u);
  EXPECT_EQ(sign.Version, L"V2");
  EXPECT_TRUE(sign.IsContent);
  ASSERT_EQ(sign.Signers.size(), 1u);
  const TSign::TSigner& signer = sign.Signers[0];
  EXPECT_EQ(signer.Signer, L"RSA Signer");
  EXPECT_EQ(signer.Issuer, L"CN=Zentrova Test CA, O=Zentrova Tests, C=DE");
  // The signer's issuer and serial come from the first certificate of the list, which is the one
  // this signer is matched with.
  EXPECT_EQ(signer.IssuerStr, documents->CertList[0]->IssuerStr);
  EXPECT_EQ(signer.SerialNumber, documents->CertList[0]->SerialNumber);
  EXPECT_EQ(signer.HashAlgOID, L"2.16.840.1.101.3.4.2.1");
  EXPECT_EQ(signer.HashEncAlgOID, L"1.2.840.113549.1.1.1");
  // The signature text shows each byte as two hex digits with one separator between neighbours, so
  // 256 bytes give 256 * 2 + 255 = 767 characters.
  EXPECT_EQ(signer.SignatureText().size(), 256u * 3 - 1);
  EXPECT_TRUE(signer.Status);
  EXPECT_TRUE(signer.TimeStampOID.empty());
  // Attributes keep their order in the message, so index 1 is the signing-time attribute checked
  // on the next line.
  ASSERT_EQ(signer.Attrs.size(), 3u);
  EXPECT_EQ(signer.Attrs[1].AttrOID, L"1.2.840.113549.1.9.5");
  EXPECT_EQ(signer.Attrs[1].AttrVal, local(2025, 3, 15, 10, 20, 30));
  EXPECT_EQ(signer.Attrs[1].AttrVal.size(), 19u);  // whole seconds: no milliseconds
  // Matching the signer marks its certificate as signing.
  EXPECT_TRUE(documents->CertList[0]->Signing);

  RowList rows;
  BuildSignRows(rows, sign, *documents, false);
  // With one signer the group is captioned plain "Signature", not numbered.
  EXPECT_EQ(topCaptions(rows), (std::vector<std::wstring>{L"Format", L"Version", L"Signature"}));
  EXPECT_EQ(topRow(rows, L"Format")->Rec.Val, L"Binary Signed PKCS.7 Message");
  const Row& group = *topRow(rows, L"Signature");
  EXPECT_EQ(group.Rec.NodeType, ntSigner);
  EXPECT_EQ(group.Rec.Val, L"RSA Signer");
  EXPECT_TRUE(group.Expanded);
  std::vector<std::wstring> children;
  for (const auto& row : group.Children) children.push_back(row->Rec.Param);
  // Each group lists the issuer, serial and both algorithms first, then the signed attributes in
  // stored order, captioned by formatted OID, then the verdict. No signature-value row appears
  // because the setting is false.
  EXPECT_EQ(children, (std::vector<std::wstring>{L"Certificate issuer", L"Certificate serial number",
                                                 L"Hash algorithm", L"Hash encription algorithm",
                                                 toWide(asn::FormatOID("1.2.840.113549.1.9.3")),
                                                 toWide(asn::FormatOID("1.2.840.113549.1.9.5")),
                                                 toWide(asn::FormatOID("1.2.840.113549.1.9.4")), L"Verified"}));
  EXPECT_EQ(child(group, L"Verified")->Rec.Val, L"Yes");
  EXPECT_EQ(child(group, L"Verified")->Rec.NodeType, ntVerified);
  EXPECT_EQ(child(group, L"Verified")->Rec.Color, 0xFFF8FF);
  EXPECT_EQ(child(group, L"Certificate serial number")->Rec.NodeType, ntHex);

  // The signature value only with the setting.
  RowList withValue;
  // Passing true adds the signature value as a hex row, captioned like the group itself.
  BuildSignRows(withValue, sign, *documents, true);
  const Row* value = child(*topRow(withValue, L"Signature"), L"Signature");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Rec.NodeType, ntHex);
  EXPECT_EQ(value->Rec.Val, signer.SignatureText());
}

TEST(SignDocument, SignerNamedByKeyIdentifierIsShownMatchedAndMarked) {
  // The rows name the certificate the verdict was reached with: the one whose
  // extension holds the identifier, or the one without the extension whose
  // key hashes to it; the other certificate of the message stays unmarked.
  const struct {
    const char* file;
    const wchar_t* signer;
    const wchar_t* issuerRow;
    std::vector<bool> marked;  // per certificate tab, in list order
  } cases[] = {
      {"signed_subject_key_identifier.p7s", L"EC P-256 Signer",
       L"Key ID=F6 B2 43 DC 49 EE 27 5B D3 94 F6 2C D9 3A B9 DE CE BC CD 7B", {true}},
      {"sign_key_identifier_certificate_without_extension.p7s", L"Version One",
       L"Key ID=B3 CE 48 D0 2D EE C8 9B A3 8A 7C F0 7E 42 31 F6 6E 56 6C FC", {true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto documents = load(c.file);
    ASSERT_TRUE(documents->Sign);
    const TSign::TSigner& signer = documents->Sign->Signers.at(0);
    // A signer named by key identifier carries no issuer or serial. The issuer row therefore shows
    // "Key ID=" followed by the spaced hex identifier.
    EXPECT_TRUE(signer.IssuerStr.empty());
    EXPECT_TRUE(signer.SerialNumber.empty());

    RowList rows;
    BuildSignRows(rows, *documents->Sign, *documents, false);
    const Row& group = *topRow(rows, L"Signature");
    EXPECT_EQ(group.Rec.Val, c.signer);
    EXPECT_EQ(child(group, L"Certificate issuer")->Rec.Val, c.issuerRow);
    EXPECT_EQ(child(group, L"Verified")->Rec.Val, L"Yes");

    ASSERT_EQ(documents->CertList.size(), c.marked.size());
    // The tab counts map each certificate index to its tab, so the colour check follows the
    // certificate list in order.
    const TabCounts counts = countTabs(*documents);
    for (size_t i = 0; i < c.marked.size(); ++i) {
      EXPECT_EQ(documents->CertList[i]->Signing, c.marked[i]) << i;
      const int32_t tab = GetTabByCertIdx(counts, static_cast<int32_t>(i));
      // A certificate tab takes the signing font colour exactly when its certificate is marked.
      EXPECT_EQ(documentTabColor(*documents, tab) == tabFontColor(dtCert, true, false), c.marked[i]) << i;
    }
  }
}

TEST(SignDocument, ThreeSignersRsaAndEcWithMilliseconds) {
  const auto documents = load("sign_three_signers_rsa_ec_ms.p7s");
  ASSERT_TRUE(documents->Sign);
  const TSign& sign = *documents->Sign;
  ASSERT_EQ(sign.Signers.size(), 3u);
  // Signing times that carry milliseconds keep them: 19 characters of date and time, then ".123".
  EXPECT_EQ(sign.Signers[0].Attrs[1].AttrVal, local(2025, 3, 15, 10, 20, 30, 123));
  EXPECT_EQ(sign.Signers[0].Attrs[1].AttrVal.substr(19), L".123");
  EXPECT_EQ(sign.Signers[1].HashEncAlgOID, L"1.2.840.10045.4.3.2");
  EXPECT_EQ(sign.Signers[1].Signer, L"EC P-256 Signer");
  EXPECT_EQ(sign.Signers[2].HashAlgOID, L"2.16.840.1.101.3.4.2.2");
  for (const auto& signer : sign.Signers) EXPECT_TRUE(signer.Status) << signer.Signer;

  RowList rows;
  BuildSignRows(rows, sign, *documents, false);
  // With more than one signer, each group is numbered from 1 in signer order.
  EXPECT_EQ(topCaptions(rows), (std::vector<std::wstring>{L"Format", L"Version", L"Signature 1", L"Signature 2",
                                                          L"Signature 3"}));
}

TEST(SignDocument, LegacyCounterSignatureNamedByTheMatchingCertificate) {
  const auto documents = load("sign_counter_signature.p7s");
  ASSERT_TRUE(documents->Sign);
  const TSign::TSigner& signer = documents->Sign->Signers.at(0);
  EXPECT_EQ(signer.TimeStampOID, L"1.2.840.113549.1.9.6");
  // The legacy counter-signature's time is shown in the local zone, like the other times.
  EXPECT_EQ(signer.TimeStampTime, local(2025, 3, 16, 8, 0, 0));
  // The counter-signer is matched to the second certificate by issuer and serial, and its subject
  // names the time stamp.
  EXPECT_EQ(signer.TimeStampSerialNumber, documents->CertList[1]->SerialNumber);
  EXPECT_EQ(signer.TimeStampIssuerStr, documents->CertList[1]->IssuerStr);
  EXPECT_EQ(signer.TimeStampSigner, L"EC P-256 Signer");

  RowList rows;
  BuildSignRows(rows, *documents->Sign, *documents, false);
  // A time stamp whose kind is known is captioned "Timestamp " followed by its formatted OID.
  const Row* stamp = child(*topRow(rows, L"Signature"), oidCaption(L"Timestamp ", "1.2.840.113549.1.9.6"));
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->Rec.NodeType, ntTimeStamp);
  EXPECT_EQ(stamp->Rec.Val, signer.TimeStampTime);
  EXPECT_EQ(stamp->Rec.Descr, L"EC P-256 Signer");
}

TEST(SignDocument, TimeStampTokensOfBothKindsAndTheirCertificates) {
  // The standard attribute with the authority's name, and a content time stamp
  // among the signed attributes whose token signer is a certificate it carries.
  const auto named = load("sign_rfc3161_named_authority.p7s");
  ASSERT_TRUE(named->Sign);
  const TSign::TSigner& signer = named->Sign->Signers.at(0);
  EXPECT_EQ(signer.TimeStampOID, L"1.2.840.113549.1.9.16.2.14");
  EXPECT_EQ(signer.TimeStampTime, local(2025, 3, 16, 8, 0, 0));
  EXPECT_EQ(signer.TimeStampSigner, L"Zentrova Time Authority");
  const TAttrs* content = nullptr;
  for (const TAttrs& attr : signer.Attrs)
    if (attr.AttrOID == L"1.2.840.113549.1.9.16.2.20") content = &attr;
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->AttrVal, local(2025, 3, 15, 10, 15, 0, 250));
  EXPECT_EQ(content->AttrDescr, L"EC P-256 Signer");
  // The content time stamp is shown as a time, not as hex.
  EXPECT_FALSE(content->IsHEX);
  // Each token's certificate gets a tab of its own, after the message's.
  ASSERT_EQ(named->CertList.size(), 3u);
  EXPECT_EQ(named->CertList[0]->SubjectShort, L"RSA Signer");
  EXPECT_EQ(named->CertList[1]->SubjectShort, L"EC P-256 Signer");
  // The certificate carried by the token is a list entry of its own, even though its subject
  // matches the message's second certificate.
  EXPECT_EQ(named->CertList[2]->SubjectShort, L"EC P-256 Signer");

  RowList rows;
  BuildSignRows(rows, *named->Sign, *named, false);
  // The attribute's own caption string finds its row, and the row shows the token's signer as its
  // description.
  const Row* contentRow = child(*topRow(rows, L"Signature"), content->AttrStr);
  ASSERT_NE(contentRow, nullptr);
  EXPECT_EQ(contentRow->Rec.NodeType, ntTimeStamp);
  EXPECT_EQ(contentRow->Rec.Descr, L"EC P-256 Signer");

  // The Microsoft attribute without the name: the thumbprint names it.
  const auto unnamed = load("sign_rfc3161_unnamed_authority.p7s");
  ASSERT_TRUE(unnamed->Sign);
  EXPECT_EQ(unnamed->Sign->Signers.at(0).TimeStampOID, L"1.3.6.1.4.1.311.3.3.1");
  EXPECT_EQ(unnamed->Sign->Signers.at(0).TimeStampTime, local(2025, 3, 16, 8, 0, 0));
  EXPECT_EQ(unnamed->Sign->Signers.at(0).TimeStampSigner, L"EC P-256 Signer");
  EXPECT_EQ(unnamed->CertList.size(), 2u);
}

TEST(SignDocument, NestedSignersFollowTheSignerThatCarriesThem) {
  const auto documents = load("sign_nested_two_signers.p7s");
  ASSERT_TRUE(documents->Sign);
  const auto& signers = documents->Sign->Signers;
  ASSERT_EQ(signers.size(), 4u);
  // The expected depth-first order: the first top signer, the two signers nested in it at depth 1,
  // then the second top signer. The hash OIDs tell the four signers apart.
  const std::vector<std::pair<uint32_t, std::wstring>> order = {
      {0, L"2.16.840.1.101.3.4.2.1"}, {1, L"2.16.840.1.101.3.4.2.1"}, {1, L"2.16.840.1.101.3.4.2.3"},
      {0, L"2.16.840.1.101.3.4.2.2"}};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(signers[i].Depth, order[i].first) << i;
    EXPECT_EQ(signers[i].HashAlgOID, order[i].second) << i;
    EXPECT_TRUE(signers[i].Status) << i;
  }
  EXPECT_EQ(signers[1].Signer, L"EC P-256 Signer");
  // The nested message's certificates are tabs of their own, after the
  // message's, coloured as signers'; one carried twice has two tabs.
  ASSERT_EQ(documents->CertList.size(), 3u);
  EXPECT_EQ(documents->CertList[1]->SubjectShort, L"EC P-256 Signer");
  EXPECT_EQ(documents->CertList[2]->SubjectShort, L"RSA Signer");
  // Certificates of nested messages are marked as signing too, so their tabs take the signer
  // colour.
  for (const auto& cert : documents->CertList) EXPECT_TRUE(cert->Signing);
  EXPECT_FALSE(documents->Sign->NestingCut);

  // A signed executable with a nested second signature.
  const auto pe = load("pe_nested_signature.exe");
  ASSERT_TRUE(pe->Sign);
  EXPECT_EQ(pe->Sign->ContentType, 10u);
  ASSERT_EQ(pe->Sign->Signers.size(), 2u);
  // The executable's nested signature follows its carrier at depth 1.
  EXPECT_EQ(pe->Sign->Signers[1].Depth, 1u);
  EXPECT_EQ(pe->Sign->Signers[1].Signer, L"EC P-384 Signer");
  for (const auto& signer : pe->Sign->Signers) EXPECT_TRUE(signer.Status);
}

TEST(SignDocument, NestingIsFollowedOnlyToItsBound) {
  const auto documents = load("sign_nested_eight_levels.p7s");
  ASSERT_TRUE(documents->Sign);
  // One signer is kept per depth from 0 up to the bound inclusive, hence the + 1. The deeper
  // levels of the file are dropped and NestingCut is set.
  EXPECT_EQ(documents->Sign->Signers.size(), kMaxNestingDepth + 1);
  EXPECT_EQ(documents->Sign->Signers.back().Depth, kMaxNestingDepth);
  EXPECT_TRUE(documents->Sign->NestingCut);
  RowList rows;
  BuildSignRows(rows, *documents->Sign, *documents, false);
  // When nesting was cut, the rows add a top-level Note saying so.
  const Row* note = topRow(rows, L"Note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Rec.Val, L"Signatures nested deeper than 3 levels are not shown");
}

TEST(SignDocument, ChangedContentIsNotVerified) {
  const auto documents = load("sign_changed_content.p7s");
  ASSERT_TRUE(documents->Sign);
  // A signature over changed content fails verification, so the verdict row reads "No" with the
  // not-verified kind.
  EXPECT_FALSE(documents->Sign->Signers.at(0).Status);
  RowList rows;
  BuildSignRows(rows, *documents->Sign, *documents, false);
  const Row* verified = child(*topRow(rows, L"Signature"), L"Verified");
  EXPECT_EQ(verified->Rec.Val, L"No");
  EXPECT_EQ(verified->Rec.NodeType, ntNotVerified);
}

// Each signer's "Verified" row as "value|kind|description".
std::vector<std::wstring> verdicts(const TDocuments& documents) {
  RowList rows;
  BuildSignRows(rows, *documents.Sign, documents, false);
  std::vector<std::wstring> out;
  // Only the signer group rows are visited. Each is assumed to have a Verified child, which is
  // dereferenced without a check.
  for (const auto& row : rows.rows())
    if (row->Rec.NodeType == ntSigner) {
      const Row* verified = child(*row, L"Verified");
      // The kind is written as its number, so a test string such as "Yes|10|path" fixes both the
      // text and the node type.
      out.push_back(verified->Rec.Val + L"|" + std::to_wstring(verified->Rec.NodeType) + L"|" + verified->Rec.Descr);
    }
  return out;
}

TEST(SignDocument, DetachedSignatureBeforeAndAfterChoosingTheFile) {
  const auto documents = load("signed_two_signers_rsa_ec_detached.p7s");
  ASSERT_TRUE(documents->Sign);
  TSign& sign = *documents->Sign;
  EXPECT_FALSE(sign.IsContent);
  // Without the signed data, each detached signer reads "detached" with kind 11 and an empty
  // description.
  EXPECT_EQ(verdicts(*documents), (std::vector<std::wstring>{L"detached|11|", L"detached|11|"}));

  const crypto::SignedMessage message =
      crypto::parseSignedMessage(crypto::classify(readFixture("signed_two_signers_rsa_ec_detached.p7s"))->object);
  const std::vector<uint8_t> right = readFixture("content.txt");
  // Verifying against the right data sets every signer to "Yes" and puts the data file's path in
  // the description.
  sign.VerifyDetached(message, right, L"C:\\data\\content.txt");
  EXPECT_EQ(verdicts(*documents),
            (std::vector<std::wstring>{L"Yes|10|C:\\data\\content.txt", L"Yes|10|C:\\data\\content.txt"}));
  std::vector<uint8_t> wrong = right;
  // Flipping the lowest bit of the last byte changes the content, so the same call now gives "No"
  // with kind 9 for every signer.
  wrong.back() ^= 1;
  sign.VerifyDetached(message, wrong, L"C:\\data\\other.txt");
  EXPECT_EQ(verdicts(*documents),
            (std::vector<std::wstring>{L"No|9|C:\\data\\other.txt", L"No|9|C:\\data\\other.txt"}));
}

TEST(SignDocument, DetachedCheckOnAWorkerIsNeverAVerdictUntilItHasOne) {
  const auto documents = load("signed_two_signers_rsa_ec_detached.p7s");
  ASSERT_TRUE(documents->Sign);
  TSign& sign = *documents->Sign;
  documents_testing::HeldWorkers workers;
  const std::wstring data = L"D:\\image.iso";
  // While a check runs, each verdict shows kChecking with kind 14 and the data file as its
  // description.
  const std::wstring checking = std::wstring(kChecking) + L"|14|" + data;

  sign.StartDetachedCheck(workers, L"D:\\image.iso.p7s", data);
  ASSERT_EQ(workers.detachedChecks.size(), 1u);
  EXPECT_EQ(workers.detachedChecks[0].signatureFile, L"D:\\image.iso.p7s");
  EXPECT_EQ(workers.detachedChecks[0].signedFile, data);
  EXPECT_EQ(verdicts(*documents), (std::vector<std::wstring>{checking, checking}));
  // No result can be taken before the worker's Finished flag is set.
  EXPECT_FALSE(sign.TakeDetachedResult());  // still running

  // The worker's verdicts, by signer index.
  DetachedCheckHandOver& first = *workers.detachedChecks[0].handOver;
  // The hand-over is filled in first and Finished is stored last, as the flag that makes
  // TakeDetachedResult accept the result. Verified holds one verdict per signer index.
  first.Checked = true;
  first.Verified = {true, false};
  first.Finished.store(true);
  EXPECT_TRUE(sign.TakeDetachedResult());
  // A result is taken only once; a second call finds nothing new.
  EXPECT_FALSE(sign.TakeDetachedResult());
  EXPECT_EQ(verdicts(*documents), (std::vector<std::wstring>{L"Yes|10|" + data, L"No|9|" + data}));

  // A file that could not be read is not a changed file: no verdict, and not "No".
  sign.StartDetachedCheck(workers, L"D:\\image.iso.p7s", data);
  EXPECT_EQ(verdicts(*documents), (std::vector<std::wstring>{checking, checking}));
  // Finished without Checked means the file could not be read. Each signer then gets
  // kNotCheckedUnreadable with kind 15 instead of "No".
  workers.detachedChecks[1].handOver->Finished.store(true);
  EXPECT_TRUE(sign.TakeDetachedResult());
  const std::wstring notChecked = std::wstring(kNotCheckedUnreadable) + L"|15|" + data;
  EXPECT_EQ(verdicts(*documents), (std::vector<std::wstring>{notChecked, notChecked}));

  // Another file chosen while a check runs stops that check; so does closing.
  sign.StartDetachedCheck(workers, L"D:\\image.iso.p7s", data);
  sign.StartDetachedCheck(workers, L"D:\\image.iso.p7s", L"D:\\other.iso");
  // Checks 0 and 1 came earlier. Check 2 was started and then replaced by check 3 for the other
  // file.
  ASSERT_EQ(workers.detachedChecks.size(), 4u);
  EXPECT_TRUE(workers.detachedChecks[2].handOver->Terminated.load());
  EXPECT_FALSE(workers.detachedChecks[3].handOver->Terminated.load());
  // Destroying the TSign terminates the check still running.
  documents->Sign.reset();
  EXPECT_TRUE(workers.detachedChecks[3].handOver->Terminated.load());
}

TEST(SignDocument, DetachedCheckWithoutAWorkerIsNotChecked) {
  const auto documents = load("signed_rsa_detached.p7s");
  documents_testing::HeldWorkers refusing;
  // A refusing worker pool never starts the check, so the verdict is "not checked" at once, with
  // the data file name as its description.
  refusing.refuse = true;
  documents->Sign->StartDetachedCheck(refusing, L"a.p7s", L"a");
  EXPECT_EQ(verdicts(*documents), (std::vector<std::wstring>{std::wstring(kNotCheckedUnreadable) + L"|15|a"}));
}

TEST(SignDocument, CertificatesOnlyBundleHasNoSignatureTab) {
  const auto documents = load("certs_only_with_crl.p7b");
  // A bundle holding only certificates and a CRL produces no Sign, so no signature tab exists.
  EXPECT_FALSE(documents->Sign);
  const auto signed_ = load("signed_rsa_attached.p7s");
  ASSERT_TRUE(signed_->Sign);
  // A signed message puts the Signatures tab first, at tab 0.
  EXPECT_EQ(documentTabCaption(*signed_, 0), L"Signatures");
  EXPECT_EQ(GetDocTypeByTab(countTabs(*signed_), 0), dtSign);
}

TEST(SignDocument, SignerGroupsForATrustListCaptionTimeStampsWithoutTheirKind) {
  const auto documents = load("sign_counter_signature.p7s");
  RowList rows;
  // Through AddSignerRows with these flags, the time-stamp row is captioned plain "Timestamp",
  // without the OID kind used in other tests.
  AddSignerRows(rows, *documents->Sign, false, false);
  ASSERT_EQ(rows.rows().size(), 1u);
  EXPECT_NE(child(*rows.rows()[0], L"Timestamp"), nullptr);
}

TEST(SignDocument, RepeatedSignersAndCertificatesAreEachTheirOwn) {
  // 65 copies of one RSA signer, an EC signer, 65 more copies; the RSA
  // certificate carried twice around the EC one.
  const auto documents = load("sign_repeated_signers.p7s");
  ASSERT_TRUE(documents->Sign);
  const auto& signers = documents->Sign->Signers;
  // 65 + 1 + 65 = 131 signers, all at depth 0.
  ASSERT_EQ(signers.size(), 131u);
  ASSERT_EQ(documents->CertList.size(), 3u);
  const TCert& first = *documents->CertList[0];
  // The RSA certificate's second occurrence is the third list entry, after the EC certificate.
  const TCert& copy = *documents->CertList[2];
  // The copy shows what the first shows, and is marked as the first is.
  EXPECT_EQ(copy.SubjectStr, first.SubjectStr);
  EXPECT_EQ(copy.SerialNumber, first.SerialNumber);
  EXPECT_EQ(copy.SHA1HASH, first.SHA1HASH);
  EXPECT_EQ(copy.Exts().size(), first.Exts().size());
  EXPECT_EQ(copy.Data, first.Data);
  for (const auto& cert : documents->CertList) EXPECT_TRUE(cert->Signing);
  for (size_t i = 0; i < signers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(signers[i].Index, i);
    EXPECT_EQ(signers[i].Depth, 0u);
    EXPECT_TRUE(signers[i].Status);
    // Signer 65 is the EC signer, named by the EC certificate. Every RSA copy is named by the
    // later RSA entry, because the last matching certificate names the signer.
    EXPECT_EQ(signers[i].Signer, (i == 65 ? documents->CertList[1] : documents->CertList[2])->SubjectShort);
    // Every RSA copy carries the same signature as signer 0.
    EXPECT_EQ(signers[i].SignatureText(), signers[i == 65 ? 65 : 0].SignatureText());
  }
  EXPECT_NE(signers[65].HashEncAlgStr, signers[0].HashEncAlgStr);
}

TEST(SignDocument, RowsInPiecesAreTheWholeRowsInOrder) {
  const auto documents = load("sign_repeated_signers.p7s");
  ASSERT_TRUE(documents->Sign);
  RowList whole;
  BuildSignRows(whole, *documents->Sign, *documents, true);
  // A window takes the header and the first signers, then the rest.
  const RowPieces pieces = SignRowPieces(*documents->Sign, *documents, true);
  RowList firstPiece;
  // The call returns true while pieces remain and false for the last one.
  EXPECT_TRUE(pieces(firstPiece));
  RowList rest;
  EXPECT_FALSE(pieces(rest));
  // The first piece holds the Format and Version rows plus the first 100 signer groups.
  EXPECT_EQ(firstPiece.rows().size(), 2u + 100u);
  EXPECT_EQ(firstPiece.rows().back()->Rec.Param, L"Signature 100");
  ASSERT_FALSE(rest.rows().empty());
  EXPECT_EQ(rest.rows().front()->Rec.Param, L"Signature 101");
  std::vector<std::wstring> pieced, expected;
  // Returns a visitor that writes the level, caption, value, description and expanded state.
  // Joined pieces must therefore match the whole tree in depth and expansion, not only in
  // captions.
  const auto text = [](std::vector<std::wstring>& out) {
    return [&out](const Row& row, int level) {
      out.push_back(std::to_wstring(level) + L"|" + row.Rec.Param + L"|" + row.Rec.Val + L"|" + row.Rec.Descr +
                    (row.Expanded ? L"|+" : L""));
    };
  };
  whole.forEach(text(expected));
  firstPiece.forEach(text(pieced));
  rest.forEach(text(pieced));
  EXPECT_EQ(pieced, expected);
  // Each group: its own row, five fields with the signature value, three attributes, the verdict.
  EXPECT_EQ(expected.size(), 2u + 131u * 10u);
}

TEST(SignerMatching, EveryNamedCertificateIsMarkedAndTheLastNames) {
  // Two copies of the RSA certificate, told apart by their labels, and the EC one.
  auto certificate = [](const std::string& file, const std::wstring& label) {
    // Parses the DER file and overwrites the short subject, so two copies of one certificate can
    // be told apart by label.
    auto cert = std::make_unique<TCert>(crypto::parseCertificate(readFixture(file)));
    cert->SubjectShort = label;
    return cert;
  };
  TDocuments documents;
  documents.CertList.push_back(certificate("cert_rsa2048.der", L"first"));
  documents.CertList.push_back(certificate("cert_rsa2048.der", L"second"));
  documents.CertList.push_back(certificate("cert_ec_p256.der", L"ec"));
  const TCert& rsa = *documents.CertList[0];
  const TCert& ec = *documents.CertList[2];

  const struct {
    const char* what;
    std::wstring issuer, serial, keyIdentifier, stampIssuer, stampSerial;
    const wchar_t* signer;
    const wchar_t* stampSigner;
    std::vector<bool> marked;
  } cases[] = {
      {"issuer and serial", rsa.IssuerStr, rsa.SerialNumber, L"", L"", L"", L"second", L"", {true, true, false}},
      {"key identifier", L"", L"", rsa.KeyIdentifier, L"", L"", L"second", L"", {true, true, false}},
      {"key identifier of the other", L"", L"", ec.KeyIdentifier, L"", L"", L"ec", L"", {false, false, true}},
      {"unknown serial", rsa.IssuerStr, L"00", L"", L"", L"", L"", L"", {false, false, false}},
      {"serial without issuer", L"", rsa.SerialNumber, L"", L"", L"", L"", L"", {false, false, false}},
      {"counter-signer only", rsa.IssuerStr, L"00", L"", ec.IssuerStr, ec.SerialNumber, L"", L"ec",
       {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The documents are shared across cases, so every mark is cleared before each match.
    for (const auto& cert : documents.CertList) cert->Signing = false;
    TSign sign;
    TSign::TSigner& signer = sign.Signers.emplace_back();
    signer.IssuerStr = c.issuer;
    signer.SerialNumber = c.serial;
    signer.KeyIdentifier = c.keyIdentifier;
    signer.TimeStampIssuerStr = c.stampIssuer;
    signer.TimeStampSerialNumber = c.stampSerial;
    // Issuer and serial match both RSA copies and mark them both; the last one, "second", names
    // the signer. Key identifiers behave the same. A serial without its issuer matches nothing. A
    // counter-signer is named but its certificate is not marked.
    MatchCert(documents, sign);
    EXPECT_EQ(signer.Signer, c.signer);
    EXPECT_EQ(signer.TimeStampSigner, c.stampSigner);
    for (size_t i = 0; i < c.marked.size(); ++i) EXPECT_EQ(documents.CertList[i]->Signing, c.marked[i]) << i;
  }
}

TEST(SignExts, TheExtensionIsOneOfTheItemsNotAPieceOfTheSetting) {
  const std::wstring setting = L"sgn;sig;p7s";
  const std::vector<std::pair<const wchar_t*, bool>> cases = {
      {L"C:\\data\\file.txt.sig", true}, {L"C:\\data\\file.txt.SIG", true}, {L"C:\\data\\file.P7s", true},
      {L"C:\\data\\file.txt.g", false},  {L"C:\\data\\file.txt.ig", false}, {L"C:\\data\\file.txt.sgn;sig", false},
      {L"C:\\data\\file.txt.p7", false}, {L"C:\\data\\file", false},        {L"C:\\data.sig\\file", false},
      {L"C:\\data\\file.", false}};
  // Only the last extension counts, compared without case against whole items of the setting.
  // Parts of an item, joined items, a dot in a directory name, no extension and a trailing dot all
  // fail.
  for (const auto& [file, listed] : cases) EXPECT_EQ(IsListedSignExt(file, setting), listed) << file;
  // Items are trimmed of spaces and a leading dot before comparing.
  EXPECT_TRUE(IsListedSignExt(L"a.sig", L" .SIG ; p7s"));
  // An empty setting lists no extension.
  EXPECT_FALSE(IsListedSignExt(L"a.sig", L""));
  EXPECT_EQ(WithoutLastExtension(L"C:\\data\\file.txt.sig"), L"C:\\data\\file.txt");
  // A dot only in the directory name is no extension, so there is nothing to strip and nullopt is
  // returned.
  EXPECT_EQ(WithoutLastExtension(L"C:\\data.d\\file"), std::nullopt);
}
