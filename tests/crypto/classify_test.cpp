#include "crypto/classify.h"

#include <gtest/gtest.h>

#include <iterator>
#include <span>

#include "crypto/base64.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto::ContentType;
using crypto::FormatType;
using crypto_test::fixture;

struct Case {
  const char* file;
  ContentType content;
  FormatType format;
};

// Each fixture classifies as its case says.
void expectClassified(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = crypto::classify(fixture(c.file));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->contentType, c.content);
    EXPECT_EQ(result->formatType, c.format);
  }
}

TEST(Classify, EveryContentAndFormatType) {
  const Case cases[] = {
      {"cert_rsa2048.der", ContentType::Certificate, FormatType::Binary},
      {"cert_v1_no_extensions.der", ContentType::Certificate, FormatType::Binary},
      {"cert_rsa2048.pem", ContentType::Certificate, FormatType::Base64},
      {"cert_rsa2048_no_armour.b64", ContentType::Certificate, FormatType::Base64},
      {"cert_rsa2048_utf16.pem", ContentType::Certificate, FormatType::Base64},
      {"cert_rsa2048_asn_prefix.txt", ContentType::Certificate, FormatType::AsciiHex},
      {"cert_rsa2048_spaced_hex.txt", ContentType::Certificate, FormatType::AsciiHex},
      {"cert_rsa2048_colon_hex.txt", ContentType::Certificate, FormatType::AsciiHex},
      {"cert_rsa2048_xxd_dump.txt", ContentType::Certificate, FormatType::AsciiHex},
      {"cert_rsa2048_offset_dump.txt", ContentType::Certificate, FormatType::AsciiHex},
      {"ctl_cms_layout.stl", ContentType::Ctl, FormatType::Binary},
      {"ctl_pkcs7_layout.stl", ContentType::Ctl, FormatType::Binary},
      {"crl_two_entries_reason.der", ContentType::Crl, FormatType::Binary},
      {"crl_no_entries.der", ContentType::Crl, FormatType::Binary},
      {"crl_v1_no_next_update.der", ContentType::Crl, FormatType::Binary},
      {"pem_cert_crl_public_key.pem", ContentType::Certificate, FormatType::Base64},  // the first block
      {"pe_nested_signature.exe", ContentType::Pkcs7SignedEmbedded, FormatType::Binary},
      {"store_friendly_names.sst", ContentType::SerializedStore, FormatType::Binary},
      {"signed_rsa_attached.p7s", ContentType::Pkcs7Signed, FormatType::Binary},
      {"signed_rsa_attached.pem", ContentType::Pkcs7Signed, FormatType::Base64},
      {"signed_two_signers_rsa_ec.p7s", ContentType::Pkcs7Signed, FormatType::Binary},
      {"signed_ber_indefinite.p7s", ContentType::Pkcs7Signed, FormatType::Binary},
      {"certs_only_with_crl.p7b", ContentType::Pkcs7Signed, FormatType::Binary},
      {"unsigned_data.p7", ContentType::Pkcs7Unsigned, FormatType::Binary},
      {"pe_signed.exe", ContentType::Pkcs7SignedEmbedded, FormatType::Binary},
      {"req_rsa2048_extension_request.der", ContentType::Pkcs10, FormatType::Binary},
      {"pfx_aes256_sha256_rsa.pfx", ContentType::Pfx, FormatType::Binary},
      {"pfx_legacy_3des_rc2.pfx", ContentType::Pfx, FormatType::Binary},
      // A version field X.509 does not define, and an attribute value whose tag
      // number is of the multi-byte form: both open on the platform.
      {"cert_version_field_7.der", ContentType::Certificate, FormatType::Binary},
      {"req_attribute_value_multi_byte_tag.der", ContentType::Pkcs10, FormatType::Binary},
  };
  expectClassified(cases);
}

TEST(Classify, PemBlocksUnderTheLabelsOtherToolsWrite) {
  // The first block counts, whatever its label; every block is handed over.
  struct PemCase {
    Case classified;
    size_t blocks;
  };
  const PemCase cases[] = {
      {{"pem_x509_certificate_label.pem", ContentType::Certificate, FormatType::Base64}, 1},
      {{"pem_x_509_certificate_label.pem", ContentType::Certificate, FormatType::Base64}, 1},
      {{"pem_trusted_certificate.pem", ContentType::Certificate, FormatType::Base64}, 1},
      {{"pem_x509_crl_label.pem", ContentType::Crl, FormatType::Base64}, 1},
      {{"pem_crl_label.pem", ContentType::Crl, FormatType::Base64}, 1},
      {{"req_new_certificate_request_label.pem", ContentType::Pkcs10, FormatType::Base64}, 1},
      {{"req_ed25519.pem", ContentType::Pkcs10, FormatType::Base64}, 1},
      {{"pem_pkcs7_signed_data_label.pem", ContentType::Pkcs7Signed, FormatType::Base64}, 1},
      {{"pem_pkcs7_label_certificates_only.pem", ContentType::Pkcs7Signed, FormatType::Base64}, 1},
      {{"pem_every_label.pem", ContentType::Certificate, FormatType::Base64}, 13},
      // An end line without a begin line closes a block too.
      {{"pem_end_line_without_begin_line.pem", ContentType::Certificate, FormatType::Base64}, 1},
  };
  for (const PemCase& c : cases) {
    expectClassified(std::span<const Case>(&c.classified, 1));
    const auto found = crypto::classify(fixture(c.classified.file));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pemBlocks.size(), c.blocks) << c.classified.file;
  }
  // The trusted certificate block's object is its certificate, without the trust settings.
  EXPECT_EQ(crypto::classify(fixture("pem_trusted_certificate.pem"))->object, fixture("cert_rsa2048.der"));
  // Keys are the loader's; Base64 without armour and binary files have no blocks.
  EXPECT_FALSE(crypto::classify(fixture("pubkey_ed25519.pem")));
  EXPECT_TRUE(crypto::classify(fixture("cert_rsa2048_no_armour.b64"))->pemBlocks.empty());
  EXPECT_TRUE(crypto::classify(fixture("cert_rsa2048.der"))->pemBlocks.empty());
}

TEST(Classify, SignedMessageOfAFileIsTheOneWithSigners) {
  // In PEM text, the first block holding a message with signers; a
  // certificates-only message has none.
  const std::pair<const char*, std::optional<size_t>> cases[] = {
      {"signed_rsa_attached.p7s", 1},
      {"signed_rsa_attached.pem", 1},
      {"pem_pkcs7_signed_data_label.pem", 1},
      {"pem_every_label.pem", 1},
      {"certs_only_with_crl.p7b", 0},  // a binary file's own message, signers or none
      {"pem_pkcs7_label_certificates_only.pem", std::nullopt},
      {"cert_rsa2048.pem", std::nullopt},
  };
  for (const auto& [file, signers] : cases) {
    SCOPED_TRACE(file);
    auto found = crypto::classify(fixture(file));
    ASSERT_TRUE(found);
    const std::optional<crypto::SignedMessage> message = crypto::signedMessageOf(std::move(*found));
    ASSERT_EQ(message.has_value(), signers.has_value());
    if (message) {
      EXPECT_EQ(message->signers.size(), *signers);
    }
  }
  EXPECT_EQ(crypto::signedMessageOf(*crypto::classify(fixture("pem_every_label.pem")))->der,
            fixture("signed_without_certificates.p7s"));
}

TEST(Classify, TextFormsYieldTheBinaryObject) {
  const asn::Bytes der = fixture("cert_rsa2048.der");
  for (const char* file : {"cert_rsa2048.pem", "cert_rsa2048_asn_prefix.txt", "cert_rsa2048_spaced_hex.txt",
                           "cert_rsa2048_no_armour.b64", "cert_rsa2048_xxd_dump.txt", "cert_rsa2048_offset_dump.txt"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(crypto::classify(fixture(file))->object, der);
  }
}

TEST(Classify, EmbeddedSignatureIsTheMessageNotTheFile) {
  const auto result = crypto::classify(fixture("pe_signed.exe"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->object[0], 0x30);
  EXPECT_LT(result->object.size(), fixture("pe_signed.exe").size());
  EXPECT_EQ(crypto::certificatesOf(*result).size(), 1u);
}

TEST(Classify, KeysAndUnknownFilesAreNotObjects) {
  // Keys are read by the loader's own fallback, as the platform's query does not know them.
  for (const char* file : {"key_rsa2048_pkcs8.der", "pubkey_ec_p256.der", "content.txt", "key_rsa2048_pkcs1.der"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(crypto::classify(fixture(file)).has_value());
  }
  EXPECT_FALSE(crypto::classify({}).has_value());
  const std::string hexOfText = "{ASN}48656c6c6f";  // "Hello": hex that is no object
  EXPECT_FALSE(crypto::classify(asn::ByteView(reinterpret_cast<const uint8_t*>(hexOfText.data()), hexOfText.size())));
}

TEST(Classify, EnumeratesCertificatesAndCrls) {
  const auto store = crypto::classify(fixture("store_friendly_names.sst"));
  ASSERT_TRUE(store);
  EXPECT_EQ(crypto::certificatesOf(*store).size(), 3u);
  EXPECT_EQ(crypto::crlsOf(*store).size(), 1u);
  const auto p7b = crypto::classify(fixture("certs_only_with_crl.p7b"));
  ASSERT_TRUE(p7b);
  EXPECT_EQ(crypto::certificatesOf(*p7b).size(), 1u);
  EXPECT_EQ(crypto::crlsOf(*p7b).size(), 1u);
  const auto ctl = crypto::classify(fixture("ctl_cms_layout.stl"));
  ASSERT_TRUE(ctl);
  EXPECT_EQ(crypto::certificatesOf(*ctl).size(), 2u);
}

// The loader hands its file over: a binary list keeps the very buffer (no
// copy of tens of megabytes), any other binary object takes it as its object,
// and text leaves the owner alone.
TEST(Classify, BinaryObjectsTakeTheOwnersBytesOverAndTextLeavesThem) {
  asn::Bytes owned = fixture("crl_two_entries_reason.der");
  const asn::Bytes copy = owned;
  const uint8_t* buffer = owned.data();
  const auto crl = crypto::classify(owned, &owned);
  ASSERT_TRUE(crl && crl->parsed.crl);
  EXPECT_EQ(crl->parsed.crl->der.data(), buffer);
  EXPECT_EQ(crl->parsed.crl->der, copy);
  EXPECT_TRUE(crl->object.empty());
  ASSERT_EQ(crypto::crlsOf(*crl).size(), 1u);
  EXPECT_EQ(crypto::crlsOf(*crl)[0].der, copy);

  for (const char* file : {"cert_rsa2048.der", "ctl_cms_layout.stl"}) {
    SCOPED_TRACE(file);
    asn::Bytes taken = fixture(file);
    const asn::Bytes before = taken;
    const uint8_t* data = taken.data();
    const auto found = crypto::classify(taken, &taken);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->object.data(), data);
    EXPECT_EQ(found->object, before);
  }
  for (const char* file : {"cert_rsa2048.pem", "content.txt"}) {
    SCOPED_TRACE(file);
    asn::Bytes kept = fixture(file);
    const asn::Bytes before = kept;
    (void)crypto::classify(kept, &kept);
    EXPECT_EQ(kept, before);
  }
  // A list that fails to parse late (its last byte cut) is not taken either.
  asn::Bytes cut = fixture("crl_two_entries_reason.der");
  cut.pop_back();
  const asn::Bytes before = cut;
  (void)crypto::classify(cut, &cut);
  EXPECT_EQ(cut, before);
}

TEST(Classify, PemWithSeveralBlocksGivesTheFirst) {
  const std::string text = crypto::pemEncode("CERTIFICATE", fixture("cert_rsa2048.der")) +
                           crypto::pemEncode("X509 CRL", fixture("crl_no_entries.der"));
  const auto result = crypto::classify(asn::ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->contentType, ContentType::Certificate);
}

}  // namespace

namespace {

TEST(Classify, SerializedItemAndCertificatePair) {
  // A serialized single certificate: the store's elements without header or end.
  crypto::SerializedStore one;
  one.certificates.push_back({fixture("cert_ec_p256.der"), u"Single"});
  const asn::Bytes store = crypto::writeSerializedStore(one);
  const asn::Bytes item(store.begin() + 8, store.end() - 12);
  const auto serialized = crypto::classify(item);
  ASSERT_TRUE(serialized);
  EXPECT_EQ(serialized->contentType, ContentType::SerializedCertificate);
  const auto items = crypto::certificatesOf(*serialized);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].friendlyName, u"Single");

  // CertificatePair ::= SEQUENCE { forward [0] Certificate OPTIONAL, reverse [1] Certificate OPTIONAL }
  const asn::Bytes cert = fixture("ca_rsa2048.der");
  asn::Bytes pair = {0x30, 0x82, 0, 0, 0xA1, 0x82, static_cast<uint8_t>(cert.size() >> 8), static_cast<uint8_t>(cert.size())};
  pair.insert(pair.end(), cert.begin(), cert.end());
  pair[2] = static_cast<uint8_t>((pair.size() - 4) >> 8), pair[3] = static_cast<uint8_t>(pair.size() - 4);
  const auto classified = crypto::classify(pair);
  ASSERT_TRUE(classified);
  EXPECT_EQ(classified->contentType, ContentType::CertificatePair);
  ASSERT_EQ(crypto::certificatesOf(*classified).size(), 1u);
  EXPECT_EQ(crypto::certificatesOf(*classified)[0].der, cert);
}

}  // namespace

TEST(Classify, HandsOverWhatItParsed) {
  // Exactly the member of the found type is set, and it is the object's parse.
  auto members = [](const crypto::ParsedObject& p) {
    return std::string(p.certificate ? "certificate " : "") + (p.ctl ? "ctl " : "") + (p.message ? "message " : "") +
           (p.crl ? "crl " : "") + (p.store ? "store " : "") + (p.item ? "item " : "") + (p.request ? "request " : "");
  };
  const std::pair<const char*, const char*> cases[] = {
      {"cert_rsa2048.der", "certificate "},       {"cert_rsa2048_spaced_hex.txt", "certificate "},
      {"ctl_cms_layout.stl", "ctl "},             {"signed_rsa_attached.p7s", "message "},
      {"pe_nested_signature.exe", "message "},    {"crl_two_entries_reason.der", "crl "},
      {"store_friendly_names.sst", "store "},     {"req_rsa2048_extension_request.der", "request "},
      {"pfx_aes256_sha256_rsa.pfx", ""},          {"unsigned_data.p7", ""},
  };
  for (const auto& [file, expected] : cases) {
    const auto found = crypto::classify(fixture(file));
    ASSERT_TRUE(found) << file;
    EXPECT_EQ(members(found->parsed), expected) << file;
  }
  const auto cert = crypto::classify(fixture("cert_rsa2048.der"));
  EXPECT_EQ(cert->parsed.certificate->der, fixture("cert_rsa2048.der"));
  // What a classification made by hand lacks is parsed on demand.
  const crypto::Classification byHand{ContentType::SerializedStore, FormatType::Binary,
                                      fixture("store_friendly_names.sst"), {}, {}};
  EXPECT_EQ(crypto::certificatesOf(byHand).size(), crypto::certificatesOf(*crypto::classify(byHand.object)).size());
}

TEST(Classify, ObjectFollowedByOtherBytesIsItsFirstObject) {
  // A line break, padding to a block size or a second object after the object:
  // the object counts, as on the platform.
  const Case cases[] = {
      {"cert_rsa2048_then_crlf.der", ContentType::Certificate, FormatType::Binary},
      {"cert_rsa2048_then_second_certificate.der", ContentType::Certificate, FormatType::Binary},
      {"crl_two_entries_zero_padded.der", ContentType::Crl, FormatType::Binary},
      {"req_rsa2048_then_crlf.der", ContentType::Pkcs10, FormatType::Binary},
      {"signed_rsa_attached_then_crlf.p7s", ContentType::Pkcs7Signed, FormatType::Binary},
      {"signed_ber_indefinite_then_second_object.p7s", ContentType::Pkcs7Signed, FormatType::Binary},
  };
  const char* const objects[] = {"cert_rsa2048.der", "cert_rsa2048.der", "crl_two_entries_reason.der",
                                 "req_rsa2048_extension_request.der", "signed_rsa_attached.p7s",
                                 "signed_ber_indefinite.p7s"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].file);
    const auto result = crypto::classify(fixture(cases[i].file));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->contentType, cases[i].content);
    EXPECT_EQ(result->formatType, cases[i].format);
    EXPECT_EQ(result->object, fixture(objects[i]));
  }
  // In Base64 too.
  asn::Bytes crlf = fixture("cert_rsa2048.der");
  crlf.insert(crlf.end(), {'\r', '\n'});
  const std::string pem = crypto::pemEncode("CERTIFICATE", crlf);
  const auto fromPem = crypto::classify(asn::ByteView(reinterpret_cast<const uint8_t*>(pem.data()), pem.size()));
  ASSERT_TRUE(fromPem);
  EXPECT_EQ(fromPem->object, fixture("cert_rsa2048.der"));
  // Keys are not the query's; the loader reads the first object itself.
  EXPECT_EQ(crypto::firstObject(fixture("key_rsa2048_pkcs8_zero_padded.der")).size(),
            fixture("key_rsa2048_pkcs8.der").size());
  // Only a complete SEQUENCE counts: other bytes are left whole.
  for (const char* file : {"store_friendly_names.sst", "pe_signed.exe", "cert_rsa2048.pem"}) {
    const asn::Bytes bytes = fixture(file);
    EXPECT_EQ(crypto::firstObject(bytes).size(), bytes.size()) << file;
  }
  asn::Bytes cut = fixture("cert_rsa2048.der");
  cut.pop_back();
  EXPECT_EQ(crypto::firstObject(cut).size(), cut.size());
}

TEST(Classify, TextStaysTextWithBytesAbove7FOutsideTheBlock) {
  // A comment in Latin-1 or UTF-16 before a Base64 message or trust list.
  const Case cases[] = {
      {"signed_rsa_attached_latin1_comment.pem", ContentType::Pkcs7Signed, FormatType::Base64},
      {"ctl_cms_layout_latin1_comment.pem", ContentType::Ctl, FormatType::Base64},
      {"signed_rsa_attached_utf16_comment.pem", ContentType::Pkcs7Signed, FormatType::Base64},
  };
  expectClassified(cases);
  // Such a byte inside the Base64 is no Base64; control bytes still make a file binary.
  std::string text = crypto::pemEncode("CERTIFICATE", fixture("cert_rsa2048.der"));
  const auto asBytes = [](const std::string& s) { return asn::ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
  ASSERT_TRUE(crypto::classify(asBytes(text)));
  std::string inside = text;
  inside[40] = '\xFC';
  EXPECT_FALSE(crypto::classify(asBytes(inside)));
  std::string control = "\x01" + text;
  EXPECT_FALSE(crypto::classify(asBytes(control)));
}
