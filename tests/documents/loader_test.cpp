// The loader: which documents a file yields, in which order, and how it was encoded.

#include "documents/loader.h"

#include <gtest/gtest.h>

#include "documents/document_lists.h"
#include "documents/documents_support.h"
#include "documents/tab_captions.h"
#include "crypto/thumbprint.h"
#include "decoding/hex_format.h"
#include "documents/text.h"

using namespace zentrova;

namespace {

using documents_testing::fixturePath;
using documents_testing::readFixture;

struct Loaded {
  bool opened = false;
  uint32_t formatType = 0;
  std::vector<std::wstring> tabs;  // captions in tab order
  std::vector<TDocType> kinds;
};

// The bytes loaded under a file name, with the settings a window would pass.
Loaded loadBytes(const std::vector<uint8_t>& bytes, const std::wstring& fileName, LoadSettings& settings) {
  TDocuments documents(fileName);
  Loaded result;
  try {
    loadDocumentsFromBytes(documents, bytes, settings);
    result.opened = true;
  } catch (const SilentAbort&) {
    return result;
  }
  result.formatType = documents.FormatType;
  const TabCounts counts = countTabs(documents);
  for (int32_t tab = 0; tab < tabCount(counts); ++tab) {
    result.tabs.push_back(documentTabCaption(documents, tab));
    result.kinds.push_back(GetDocTypeByTab(counts, tab));
  }
  return result;
}

Loaded load(const std::string& name) {
  LoadSettings settings;
  return loadBytes(readFixture(name), fixturePath(name), settings);
}

}  // namespace

TEST(Loader, FilesAndTheirDocuments) {
  struct Case {
    const char* file;
    bool opens;
    uint32_t formatType;
    std::vector<TDocType> kinds;
  };
  const std::vector<Case> cases = {
      {"cert_rsa2048.der", true, 1, {dtCert}},
      {"cert_rsa2048.pem", true, 2, {dtCert}},
      {"cert_rsa2048_utf16.pem", true, 2, {dtCert}},
      {"cert_rsa2048_asn_prefix.txt", true, 3, {dtCert}},
      {"cert_rsa2048_spaced_hex.txt", true, 3, {dtCert}},
      // Base64 without armour is recognised, but only armoured blocks are read: the
      // text decodes to DER, so it shows its structure.
      {"cert_rsa2048_no_armour.b64", true, 2, {dtStructure}},
      {"pem_bundle_cert_crl_pubkey.pem", true, 2, {dtCert, dtCRL, dtPubKey}},
      {"pem_certificate_closed_by_end_public_key.pem", true, 2, {dtCert}},
      // The certificate of a trusted certificate block; its trust settings are not a document.
      {"pem_trusted_certificate.pem", true, 2, {dtCert}},
      // An end line without a begin line closes a certificate.
      {"pem_end_line_without_begin_line.pem", true, 2, {dtCert}},
      {"store_friendly_names.sst", true, 1, {dtCert, dtCert, dtCert}},
      {"store_only_crls.sst", false, 0, {}},
      {"certs_only_with_crl.p7b", true, 1, {dtCert, dtCRL}},
      {"crl_two_entries_reason.der", true, 1, {dtCRL}},
      {"key_rsa2048_pkcs8.der", true, 1, {dtPK}},
      {"pubkey_rsa2048.der", true, 1, {dtPubKey}},
      // A bare RSA key is read only inside PEM; a message without certificates
      // has no document. Both claim to be objects and show their structure.
      {"key_rsa2048_pkcs1.der", true, 1, {dtStructure}},
      {"signed_without_certificates.p7s", true, 1, {dtStructure}},
      {"content.txt", false, 0, {}},
      // An object followed by other bytes opens with the object alone.
      {"cert_rsa2048_then_crlf.der", true, 1, {dtCert}},
      {"cert_rsa2048_then_second_certificate.der", true, 1, {dtCert}},
      {"crl_two_entries_zero_padded.der", true, 1, {dtCRL}},
      {"req_rsa2048_then_crlf.der", true, 1, {dtCSR}},
      {"key_rsa2048_pkcs8_zero_padded.der", true, 1, {dtPK}},
      {"pubkey_rsa2048_then_crlf.der", true, 1, {dtPubKey}},
      {"signed_rsa_attached_then_crlf.p7s", true, 1, {dtSign, dtCert, dtCert}},
      {"signed_ber_indefinite_then_second_object.p7s", true, 1, {dtSign, dtCert}},
      // Bytes above 0x7F in a comment leave a Base64 file text.
      {"signed_rsa_attached_latin1_comment.pem", true, 2, {dtSign, dtCert, dtCert}},
      {"signed_rsa_attached_utf16_comment.pem", true, 2, {dtSign, dtCert, dtCert}},
      {"ctl_cms_layout_latin1_comment.pem", true, 2, {dtCTL, dtCert, dtCert}},
      // Indefinite lengths, as the platform takes them.
      {"cert_ber_indefinite_self_signed.der", true, 1, {dtCert}},
      // Labels other tools write: each block opens as what its bytes are.
      {"pem_x509_certificate_label.pem", true, 2, {dtCert}},
      {"pem_x_509_certificate_label.pem", true, 2, {dtCert}},
      {"pem_x509_crl_label.pem", true, 2, {dtCRL}},
      {"pem_crl_label.pem", true, 2, {dtCRL}},
      {"pem_pkcs7_signed_data_label.pem", true, 2, {dtSign, dtCert, dtCert}},
      {"pem_pkcs7_label_certificates_only.pem", true, 2, {dtCert, dtCRL}},
      {"signed_rsa_attached.pem", true, 2, {dtSign, dtCert}},  // CMS
      {"req_ed25519.pem", true, 2, {dtCSR}},
      {"req_new_certificate_request_label.pem", true, 2, {dtCSR}},
      {"key_ed25519_pkcs8.pem", true, 2, {dtPK}},
      {"key_rsa1024_traditional.pem", true, 2, {dtPK}},
      {"pubkey_ed25519.pem", true, 2, {dtPubKey}},
      {"pem_every_label.pem", true, 2,
       {dtSign, dtCTL, dtCert, dtCert, dtCert, dtCert, dtCert, dtCert, dtCRL, dtCRL, dtCRL, dtCSR, dtCSR, dtPK,
        dtPK, dtPubKey}},
      // An attribute value whose tag number is of the multi-byte form.
      {"req_attribute_value_multi_byte_tag.der", true, 1, {dtCSR}},
      {"cert_version_field_7.der", true, 1, {dtCert}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Loaded loaded = load(c.file);
    EXPECT_EQ(loaded.opened, c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(loaded.formatType, c.formatType);
    EXPECT_EQ(loaded.kinds, c.kinds);
  }
}

TEST(Loader, FormatRowNamesTheEncoding) {
  const std::vector<std::pair<const char*, const wchar_t*>> cases = {
      {"cert_rsa2048.der", L"Binary X.509 Certificate"},
      {"pem_bundle_cert_crl_pubkey.pem", L"Base64 X.509 Certificate"},
      {"cert_rsa2048_asn_prefix.txt", L"ASCII HEX X.509 Certificate"},
  };
  for (const auto& [file, text] : cases) {
    const auto loaded = documents_testing::loadFixture(file);
    const TDocuments& documents = *loaded;
    ASSERT_FALSE(documents.CertList.empty()) << file;
    EXPECT_EQ(documents.FormatString(documents.CertList[0]->ContentType), text);
  }
  TDocuments documents;
  documents.FormatType = 0;
  EXPECT_EQ(documents.FormatString(5), L"Unknown");
  EXPECT_EQ(documents.FormatString(4242), L"Unknown");
  documents.FormatType = 1;
  EXPECT_EQ(documents.FormatString(101), L"Binary Private Key");
  EXPECT_EQ(documents.FormatString(103), L"Binary Public Key");
}

TEST(Loader, ThumbprintsHashTheCertificateAsEncoded) {
  // Bytes after the certificate are not its own; a BER certificate is hashed
  // as it stands, as the platform hashes it.
  const auto plain = documents_testing::loadFixture("cert_rsa2048.der");
  const auto followed = documents_testing::loadFixture("cert_rsa2048_then_crlf.der");
  ASSERT_EQ(followed->CertList.size(), 1u);
  EXPECT_EQ(followed->CertList[0]->SHA1HASH, plain->CertList[0]->SHA1HASH);
  EXPECT_EQ(followed->CertList[0]->Data, plain->CertList[0]->Data);
  const auto ber = documents_testing::loadFixture("cert_ber_indefinite_self_signed.der");
  ASSERT_EQ(ber->CertList.size(), 1u);
  EXPECT_EQ(ber->CertList[0]->Data, readFixture("cert_ber_indefinite_self_signed.der"));
  EXPECT_EQ(ber->CertList[0]->SHA1HASH, toWide(asn::FormatHex(crypto::sha1Thumbprint(ber->CertList[0]->Data))));
  EXPECT_EQ(ber->CertList[0]->SubjectShort, L"BER Indefinite Lengths");
  EXPECT_TRUE(ber->CertList[0]->SelfSigned);
}

TEST(Loader, FriendlyNamesComeFromTheStore) {
  const auto documents = documents_testing::loadFixture("store_friendly_names.sst");
  ASSERT_EQ(documents->CertList.size(), 3u);
  EXPECT_EQ(documents->CertList[0]->DisplayName, L"Leaf with a name");
  EXPECT_EQ(documents->CertList[1]->DisplayName, L"");
  EXPECT_EQ(documents->CertList[2]->DisplayName, L"EC \x043A\x043B\x044E\x0447");
}

class PfxLoader : public ::testing::Test {
 protected:
  // Answers the prompts in order, recording what each was pre-filled with;
  // nullopt answers as Cancel.
  PasswordPrompt answering(std::vector<std::optional<std::wstring>> answers) {
    return [this, answers = std::move(answers)](const std::wstring& lastTried) -> std::optional<std::wstring> {
      prefilled.push_back(lastTried);
      if (prefilled.size() > answers.size()) return std::nullopt;
      return answers[prefilled.size() - 1];
    };
  }
  // A fixture loaded under its own name or another, with the settings that
  // carry the remembered password from one load to the next.
  Loaded load(const std::string& name, const PasswordPrompt& prompt, const std::wstring& fileName = {}) {
    settings.Prompt = prompt;
    return loadBytes(readFixture(name), fileName.empty() ? fixturePath(name) : fileName, settings);
  }
  LoadSettings settings;
  std::vector<std::wstring> prefilled;
};

TEST_F(PfxLoader, EmptyPasswordOpensWithoutAPrompt) {
  for (const char* file : {"pfx_empty_password.pfx", "pfx_legacy_empty_password.pfx"}) {
    const Loaded loaded = load(file, answering({}));
    EXPECT_TRUE(loaded.opened) << file;
    EXPECT_EQ(loaded.formatType, 1u);
  }
  EXPECT_TRUE(prefilled.empty());
}

TEST_F(PfxLoader, PasswordIsAskedForAndRemembered) {
  const Loaded first = load("pfx_aes256_sha256_rsa.pfx", answering({L"wrong", L"Zentrova-pass1"}));
  EXPECT_TRUE(first.opened);
  // Pre-filled with the password last tried: none, then the wrong one.
  EXPECT_EQ(prefilled, (std::vector<std::wstring>{L"", L"wrong"}));
  EXPECT_EQ(settings.LastPFXPassword, L"Zentrova-pass1");

  prefilled.clear();
  for (const char* file : {"pfx_legacy_3des_rc2.pfx", "pfx_aes256_sha256_ec.pfx", "pfx_legacy_rc2_128.pfx"})
    EXPECT_TRUE(load(file, answering({})).opened) << file;
  EXPECT_TRUE(prefilled.empty());
}

TEST_F(PfxLoader, WrongRememberedPasswordPrefillsThePrompt) {
  settings.LastPFXPassword = L"remembered";
  const Loaded loaded = load("pfx_aes256_sha256_rsa.pfx", answering({std::nullopt}));
  EXPECT_FALSE(loaded.opened);
  EXPECT_EQ(prefilled, std::vector<std::wstring>{L"remembered"});
  EXPECT_EQ(settings.LastPFXPassword, L"remembered");
}

TEST_F(PfxLoader, OnlyTheExtensionChoosesThePfxLoader) {
  for (const wchar_t* name : {L"C:\\keys\\bundle.P12", L"bundle.pfx", L"/home/a.b/bundle.p12"})
    EXPECT_TRUE(load("pfx_empty_password.pfx", {}, name).opened) << name;
  for (const wchar_t* name : {L"bundle.pfx\\inside", L"bundle"})
    EXPECT_FALSE(load("pfx_empty_password.pfx", {}, name).opened) << name;
  // Named as another object, a bundle shows its structure; a certificate named
  // .pfx is no bundle, and shows where it stops being one.
  EXPECT_EQ(load("pfx_empty_password.pfx", {}, L"bundle.cer").kinds, std::vector<TDocType>{dtStructure});
  EXPECT_EQ(load("cert_rsa2048.der", answering({}), L"cert.pfx").kinds, std::vector<TDocType>{dtStructure});
}

TEST(Loader, PemLinesAreTrimmedAndUnknownLabelsIgnored) {
  const std::vector<uint8_t> fixtureBytes = readFixture("cert_rsa2048.pem");
  const std::string pem(fixtureBytes.begin(), fixtureBytes.end());
  // Indented lines with CR LF, a block of an unknown kind, and a broken block.
  std::string indented;
  for (char c : pem) indented += c == '\n' ? std::string("\r\n  ") : std::string(1, c);
  const std::string text = "-----BEGIN SOMETHING ELSE-----\r\nAAAA\r\n-----END SOMETHING ELSE-----\r\n  " + indented +
                           "-----BEGIN CERTIFICATE-----\r\nnot base64 at all!\r\n-----END CERTIFICATE-----\r\n";
  LoadSettings settings;
  const Loaded loaded = loadBytes(std::vector<uint8_t>(text.begin(), text.end()), L"mixed.pem", settings);
  ASSERT_TRUE(loaded.opened);
  EXPECT_EQ(loaded.kinds, std::vector<TDocType>{dtCert});
}

TEST(Loader, EveryPemBlockOpensAsItsKindInFileOrder) {
  const auto documents = documents_testing::loadFixture("pem_every_label.pem");
  // The message without certificates signs; its signer's certificate comes in
  // the last block and is matched all the same.
  ASSERT_TRUE(documents->Sign);
  EXPECT_EQ(documents->Sign->ContentType, 8u);
  ASSERT_EQ(documents->Sign->Signers.size(), 1u);
  EXPECT_EQ(documents->Sign->Signers[0].Signer, L"RSA Signer");
  // Certificates in file order: the trust list's come before the list itself.
  std::vector<std::wstring> certificates;
  for (const auto& cert : documents->CertList)
    certificates.push_back(cert->SubjectShort + (cert->Signing ? L" (signing)" : L""));
  const std::vector<std::wstring> expected = {L"Zentrova Test CA", L"Zentrova Test CA", L"Zentrova Test CA",
                                              L"RSA Signer (signing)", L"Zentrova Test CA", L"RSA Signer (signing)"};
  EXPECT_EQ(certificates, expected);
  ASSERT_EQ(documents->PKList.size(), 2u);
  EXPECT_EQ(documents->PKList[0]->ContentType, 101u);
  EXPECT_EQ(documents->PKList[1]->ContentType, 102u);
  EXPECT_EQ(documents->FormatString(documents->CertList[0]->ContentType), L"Base64 X.509 Certificate");
}

TEST(Loader, SignersCertificatesAreMarkedSigning) {
  const auto documents = documents_testing::loadFixture("signed_two_signers_rsa_ec.p7s");
  size_t signing = 0;
  for (const auto& cert : documents->CertList) signing += cert->Signing ? 1 : 0;
  EXPECT_EQ(signing, 2u);
  EXPECT_EQ(documentTabColor(*documents, 0), 0xFF0000);  // blue: it signed the file

  const auto certificatesOnly = documents_testing::loadFixture("certs_only_with_crl.p7b");
  for (const auto& cert : certificatesOnly->CertList) EXPECT_FALSE(cert->Signing);
}

TEST(Loader, CrlTabIsCaptionedByIssuerAndDate) {
  const Loaded loaded = load("pem_bundle_cert_crl_pubkey.pem");
  ASSERT_EQ(loaded.tabs.size(), 3u);
  EXPECT_EQ(loaded.tabs[1].substr(0, 17), L"Zentrova Test CA ");
  EXPECT_EQ(loaded.tabs[1].size(), 17u + 10u);  // and "dd.mm.yyyy"
  EXPECT_EQ(loaded.tabs[2], L"Public Key");
}
