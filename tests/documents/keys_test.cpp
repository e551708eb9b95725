// Requests, private keys and public keys: their documents, their rows, and the
// files they come from.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "crypto/base64.h"
#include "decoding/hex_format.h"
#include "decoding/oid_format.h"
#include "documents/document_lists.h"
#include "documents/documents_support.h"
#include "documents/key_rows.h"
#include "documents/loader.h"
#include "documents/tab_captions.h"
#include "documents/tab_rows.h"
#include "documents/text.h"

using namespace zentrova;

namespace {

using documents_testing::readFixture;

// The documents of a fixture file, loaded as the window loads them.
std::unique_ptr<TDocuments> load(const std::string& name) { return documents_testing::loadFixture(name); }

using documents_testing::findRow;

// The rows as "caption|kind|colour|hex" lines, children indented.
std::vector<std::wstring> rowShapes(const RowList& rows) { return documents_testing::rowShapes(rows, true); }

// Looks up the row by its caption and returns its value. When no row has that caption, it returns
// a marker naming the caption, so a missing row fails the comparison instead of matching an
// expected empty value.
std::wstring value(const RowList& rows, const std::wstring& caption) {
  const Row* row = findRow(rows, caption);
  return row ? row->Rec.Val : L"<no row " + caption + L">";
}

// Expected captions and algorithm names are built through the same OID formatter the documents
// use, so the tests follow whatever name the platform gives an OID.
std::wstring oidText(const char* dotted) { return toWide(asn::FormatOID(dotted)); }

// "01 02 ... 20": the 32 bytes the key fixtures made here carry as their key.
std::wstring countingBytesHex(int first, int count) {
  // Each byte becomes two upper-case hex digits. For example, first = 1 and count = 3 give "01 02
  // 03".
  std::wstring out;
  for (int i = 0; i < count; ++i) {
    // Four wide characters hold the two digits and the terminator for values 0 to 255.
    wchar_t byte[4];
    swprintf(byte, 4, L"%02X", first + i);
    // The space goes before every byte but the first, so there is no trailing space and the text
    // is count * 3 - 1 characters long.
    if (i) out += L' ';
    out += byte;
  }
  return out;
}

// Saves the global hide-OID switch, sets the requested value, and restores the saved value on
// destruction. A failed assertion that leaves the scope early still restores it for later tests.
class HiddenOids {
 public:
  explicit HiddenOids(bool hide) : before_(asn::HideOID()) { asn::SetHideOID(hide); }
  ~HiddenOids() { asn::SetHideOID(before_); }

 private:
  bool before_;
};

}  // namespace

// Each fixture must load into exactly one tab. The test checks that tab's document kind, its
// caption (a request's short subject, or a fixed text for keys), and its "Format" row, which joins
// the file's encoding with the document kind.
TEST(KeyLoading, FilesOpenInTheirOwnTabs) {
  struct Case {
    const char* file;
    TDocType kind;
    const wchar_t* format;   // the "Format" row
    const wchar_t* caption;  // the tab's
  };
  const Case cases[] = {
      {"req_challenge_client_info_csp_extensions.der", dtCSR, L"Binary Certificate Signing Request", L"Key Request"},
      {"req_new_certificate_request_label.pem", dtCSR, L"Base64 Certificate Signing Request", L"Key Request"},
      {"req_ed25519.pem", dtCSR, L"Base64 Certificate Signing Request", L"Request Ed25519"},
      {"req_ec_p256.der", dtCSR, L"Binary Certificate Signing Request", L"Request EC"},
      // Neither a common name nor an organization: no caption.
      {"req_without_attribute_set.der", dtCSR, L"Binary Certificate Signing Request", L""},
      // An attribute value tagged [APPLICATION 32], a tag number of the multi-byte form.
      {"req_attribute_value_multi_byte_tag.der", dtCSR, L"Binary Certificate Signing Request",
       L"Multi-byte Tag Attribute"},
      {"key_pkcs8_version0_known_inner.der", dtPK, L"Binary Private Key", L"Private Key"},
      {"key_ec_p256_pkcs8.der", dtPK, L"Binary Private Key", L"Private Key"},
      {"key_pkcs8_v2_attributes_public_key.der", dtPK, L"Binary Private Key", L"Private Key"},
      {"key_ed25519_pkcs8.pem", dtPK, L"Base64 Private Key", L"Private Key"},
      {"key_pkcs8_ec_curve_parameters.pem", dtPK, L"Base64 Private Key", L"Private Key"},
      {"key_rsa1024_traditional.pem", dtPK, L"Base64 RSA Private Key", L"Private Key"},
      {"pubkey_x25519_size_unknown.der", dtPubKey, L"Binary Public Key", L"Public Key"},
      {"pubkey_ec_p256.der", dtPubKey, L"Binary Public Key", L"Public Key"},
      {"pubkey_ed25519.pem", dtPubKey, L"Base64 Public Key", L"Public Key"},
  };
  for (const Case& c : cases) {
    // Names the fixture in every failure reported inside this iteration.
    SCOPED_TRACE(c.file);
    std::unique_ptr<TDocuments> documents;
    // A throwing load stops this test here, so the later lines never dereference an empty pointer.
    ASSERT_NO_THROW(documents = load(c.file));
    const TabCounts counts = countTabs(*documents);
    ASSERT_EQ(tabCount(counts), 1);
    EXPECT_EQ(GetDocTypeByTab(counts, 0), c.kind);
    EXPECT_EQ(documentTabCaption(*documents, 0), c.caption);
    RowList rows;
    // The rows are built for the tab with the option time set to zero.
    buildTabRows(rows, *documents, 0, {.now = 0});
    EXPECT_EQ(value(rows, L"Format"), c.format);
  }
}

// One PEM file holding a request, an RSA private key and a public key. It must give three tabs
// whose kinds come in the order request, private key, public key.
TEST(KeyLoading, PemBlocksOfEveryKeyKindInTabOrder) {
  const auto documents = load("pem_public_key_rsa_key_request.pem");
  const TabCounts counts = countTabs(*documents);
  ASSERT_EQ(tabCount(counts), 3);
  const std::tuple<TDocType, const wchar_t*, const wchar_t*> expected[] = {
      {dtCSR, L"Bundled Request", L"Base64 Certificate Signing Request"},
      {dtPK, L"Private Key", L"Base64 RSA Private Key"},
      {dtPubKey, L"Public Key", L"Base64 Public Key"},
  };
  for (int32_t tab = 0; tab < 3; ++tab) {
    const auto& [kind, caption, format] = expected[tab];
    SCOPED_TRACE(tab);
    EXPECT_EQ(GetDocTypeByTab(counts, tab), kind);
    EXPECT_EQ(documentTabCaption(*documents, tab), caption);
    RowList rows;
    buildTabRows(rows, *documents, tab, {.now = 0});
    EXPECT_EQ(value(rows, L"Format"), format);
  }
  // The request, the bare key and the public key are one key pair.
  EXPECT_EQ(documents->CSRList[0]->PublicKey.Key, documents->PubKeyList[0]->PublicKey.Key);
  EXPECT_EQ(documents->PubKeyList[0]->PublicKey.Len0, 1024u);
}

// A binary PKCS#1 RSA key does not become a private key document. Only its ASN.1 structure is
// shown, as a single structure tab.
TEST(KeyLoading, BinaryRsaKeyOpensAsItsStructureOnly) {
  const auto documents = load("key_rsa2048_pkcs1.der");
  EXPECT_TRUE(documents->PKList.empty());
  const TabCounts counts = countTabs(*documents);
  ASSERT_EQ(tabCount(counts), 1);
  EXPECT_EQ(GetDocTypeByTab(counts, 0), dtStructure);
}

TEST(KeyDocuments, RequestWithEveryAttributeKind) {
  const auto documents = load("req_challenge_client_info_csp_extensions.der");
  ASSERT_EQ(documents->CSRList.size(), 1u);
  const TCSR& csr = *documents->CSRList[0];
  // A loaded request has ContentType 11. Private keys use 101 or 102 and public keys use 103, as
  // the tests below show.
  EXPECT_EQ(csr.ContentType, 11u);
  EXPECT_EQ(csr.Version, L"V1");
  EXPECT_EQ(csr.SubjectShort, L"Key Request");
  // SubjectStr keeps the names in encoded order with dotted OIDs, C then O then CN. Subject holds
  // abbreviated key=value pairs, listed here as C, CN, O.
  EXPECT_EQ(csr.SubjectStr, L"2.5.4.6=DE, 2.5.4.10=Zentrova Tests, 2.5.4.3=Key Request");
  EXPECT_EQ(csr.Subject, (std::vector<std::wstring>{L"C=DE", L"CN=Key Request", L"O=Zentrova Tests"}));
  EXPECT_EQ(csr.PublicKey.AlgOID, L"1.2.840.113549.1.1.1");
  EXPECT_EQ(csr.PublicKey.AlgStr, oidText("1.2.840.113549.1.1.1"));
  EXPECT_EQ(csr.PublicKey.Param, L"05 00");
  // Len0 is the 2048-bit modulus size. Len is the whole bit string: a 270-byte RSAPublicKey (4
  // header bytes, 261 for the modulus with its leading zero, 5 for the exponent) times 8 gives
  // 2160.
  EXPECT_EQ(csr.PublicKey.Len0, 2048u);
  EXPECT_EQ(csr.PublicKey.Len, 2160u);

  struct Expected {
    const char* oid;
    std::wstring text;
    bool isHex;
  };
  const Expected expected[] = {
      {"1.2.840.113549.1.9.7", L"Zentrova-Challenge", false},
      {"1.3.6.1.4.1.311.21.20",
       L"Client ID: 9\r\nMachine Name: ws01.example.test\r\nUser Name: EXAMPLE\\alice\r\nProcess Name: certreq.exe",
       false},
      // The signature's one byte is its unused-bits count.
      {"1.3.6.1.4.1.311.13.2.2", L"Key Spec: 1\r\nCSP Name: Microsoft Strong Cryptographic Provider\r\nSignature: 00",
       false},
      {"1.2.840.113549.1.9.14", L"", false},  // the formatter's or the dump's text: checked below
      {"1.2.840.113549.1.9.2", L"", false},   // an attribute without values
  };
  // The count is asserted first because the loop indexes Attrs by the expected table.
  ASSERT_EQ(csr.Attrs.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TAttrs& attr = csr.Attrs[i];
    SCOPED_TRACE(expected[i].oid);
    // Widens the ASCII OID byte by byte to compare it with the wide AttrOID.
    EXPECT_EQ(attr.AttrOID, std::wstring(expected[i].oid, expected[i].oid + std::strlen(expected[i].oid)));
    EXPECT_EQ(attr.AttrStr, oidText(expected[i].oid));
    EXPECT_EQ(attr.IsHEX, expected[i].isHex);
    EXPECT_TRUE(attr.AttrDescr.empty());
    // The extension request's text depends on the formatter, so only a substring of it is checked,
    // after the loop.
    if (std::string(expected[i].oid) != "1.2.840.113549.1.9.14") {
      EXPECT_EQ(attr.AttrVal, expected[i].text);
    }
  }
  // Attrs[3] is the extension request. Its text must carry the host name from the extension inside
  // it.
  EXPECT_NE(csr.Attrs[3].AttrVal.find(L"example.test"), std::wstring::npos) << csr.Attrs[3].AttrVal;
}

// Only a version field of 0 gives "V1". Versions 1 and 2, and an absent version, leave the text
// empty.
TEST(KeyDocuments, RequestVersionOnlyForZero) {
  const crypto::CertificateRequest parsed =
      crypto::parseCertificateRequest(readFixture("req_without_attribute_set.der"));
  const std::pair<std::optional<uint64_t>, const wchar_t*> cases[] = {
      {0u, L"V1"}, {1u, L""}, {2u, L""}, {std::nullopt, L""}};
  for (const auto& [version, text] : cases) {
    // Each case starts from a fresh copy of the parsed request, so one case's version cannot leak
    // into the next.
    crypto::CertificateRequest request = parsed;
    request.version = version;
    EXPECT_EQ(TCSR(request).Version, text);
  }
}

// Without an attribute set, Attrs stays empty. With only a country in the subject, there is
// neither a CN nor an O to make the short subject, so it is empty.
TEST(KeyDocuments, RequestWithoutAttributeSet) {
  const auto documents = load("req_without_attribute_set.der");
  ASSERT_EQ(documents->CSRList.size(), 1u);
  const TCSR& csr = *documents->CSRList[0];
  EXPECT_TRUE(csr.Attrs.empty());
  EXPECT_EQ(csr.Subject, std::vector<std::wstring>{L"C=DE"});
  EXPECT_EQ(csr.SubjectShort, L"");
  EXPECT_EQ(csr.SubjectStr, L"2.5.4.6=DE");
}

TEST(KeyDocuments, PrivateKeyInfoShowsItsInnerKey) {
  struct Case {
    const char* file;
    const wchar_t* version;
    const wchar_t* algOid;
    const wchar_t* param;
    int32_t keyLength;
    std::wstring key;
    size_t attributes;
  };
  // KeyLength 34 counts the inner OCTET STRING's two header bytes (04 20) plus its 32 content
  // bytes. Key is the hex of all 34 bytes.
  const Case cases[] = {
      // The inner encoding is an OCTET STRING of the 32 bytes 01..20.
      {"key_pkcs8_version0_known_inner.der", L"V1", L"1.3.101.112", L"", 34, L"04 20 " + countingBytesHex(1, 32), 0},
      {"key_pkcs8_v2_attributes_public_key.der", L"V2", L"1.3.101.112", L"", 34, L"04 20 " + countingBytesHex(1, 32),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TPK pk(crypto::parsePrivateKeyInfo(readFixture(c.file)));
    // A PKCS#8 key info gives ContentType 101, while a bare RSA key gives 102.
    EXPECT_EQ(pk.ContentType, 101u);
    EXPECT_EQ(pk.Version, c.version);
    EXPECT_EQ(pk.AlgOID, c.algOid);
    EXPECT_EQ(pk.AlgStr, oidText("1.3.101.112"));
    EXPECT_EQ(pk.AlgParam, c.param);
    EXPECT_EQ(pk.KeyLength, c.keyLength);
    EXPECT_EQ(pk.Key, c.key);
    EXPECT_EQ(pk.Attrs.size(), c.attributes);
  }

  const TPK withAttributes(crypto::parsePrivateKeyInfo(readFixture("key_pkcs8_v2_attributes_public_key.der")));
  ASSERT_EQ(withAttributes.Attrs.size(), 2u);
  EXPECT_EQ(withAttributes.Attrs[0].AttrOID, L"1.2.840.113549.1.9.20");
  EXPECT_EQ(withAttributes.Attrs[0].AttrVal, L"Zentrova key");
  EXPECT_FALSE(withAttributes.Attrs[0].IsHEX);
  EXPECT_EQ(withAttributes.Attrs[1].AttrOID, L"1.2.840.113549.1.9.21");
  // A value that is not shown as text is kept as spaced hex, and IsHEX marks it so the row can say
  // so.
  EXPECT_EQ(withAttributes.Attrs[1].AttrVal, L"A5 01 FE 7F");
  EXPECT_TRUE(withAttributes.Attrs[1].IsHEX);

  const TPK ec(crypto::parsePrivateKeyInfo(readFixture("key_ec_p256_pkcs8.der")));
  // For an EC key, AlgParam is the hex of the encoded curve OID parameter, tag and length
  // included.
  EXPECT_EQ(ec.AlgParam, L"06 08 2A 86 48 CE 3D 03 01 07");
}

// The version bytes are read as a signed big-endian integer and shown plus one. 00 FF is 255 and
// gives V256. 00 followed by eight FF bytes is 2^64 - 1 and gives V18446744073709551616. FF is -1
// and gives no text.
TEST(KeyDocuments, PrivateKeyVersionIsTheFieldPlusOne) {
  crypto::PrivateKeyInfo info = crypto::parsePrivateKeyInfo(readFixture("key_pkcs8_version0_known_inner.der"));
  const std::pair<std::vector<uint8_t>, const wchar_t*> cases[] = {
      {{0x00}, L"V1"},
      {{0x01}, L"V2"},
      {{0x00, 0xFF}, L"V256"},
      // Past 64 bits the count goes on without wrapping.
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, L"V18446744073709551616"},
      // A negative version numbers nothing.
      {{0xFF}, L""},
  };
  for (const auto& [bytes, text] : cases) {
    // The same parsed info is reused with only its version bytes replaced before each
    // construction.
    info.versionBytes = bytes;
    EXPECT_EQ(TPK(info).Version, text);
  }
}

// A bare RSA key built from bytes keeps the whole input as its key. The five bytes here are a
// SEQUENCE holding INTEGER 0, so KeyLength is 5.
TEST(KeyDocuments, BareRsaKeyIsShownWhole) {
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    // The guard restores the hide-OID switch at the end of each iteration.
    const HiddenOids hidden(hide);
    const std::vector<uint8_t> input = {0x30, 0x03, 0x02, 0x01, 0x00};
    const TPK pk{asn::ByteView(input)};
    EXPECT_EQ(pk.ContentType, 102u);
    EXPECT_EQ(pk.Version, L"V1");
    EXPECT_EQ(pk.AlgOID, L"1.2.840.113549.1.1.1");
    // The algorithm text is "RSA" with OIDs both hidden and shown, so it does not pass through the
    // OID formatter.
    EXPECT_EQ(pk.AlgStr, L"RSA");
    EXPECT_EQ(pk.AlgParam, L"");
    EXPECT_EQ(pk.KeyLength, 5);
    EXPECT_EQ(pk.Key, L"30 03 02 01 00");
    EXPECT_TRUE(pk.Attrs.empty());
  }

  // From PEM: the whole decoded block.
  const auto documents = load("key_rsa1024_traditional.pem");
  ASSERT_EQ(documents->PKList.size(), 1u);
  std::string text;
  for (uint8_t c : readFixture("key_rsa1024_traditional.pem")) text.push_back(static_cast<char>(c));
  // The Base64 body starts after the first line (the BEGIN line) and stops before "-----END". It
  // is decoded here independently of the loader.
  const size_t body = text.find('\n') + 1;
  const std::optional<crypto::Bytes> der = crypto::base64Decode(text.substr(body, text.find("-----END") - body));
  ASSERT_TRUE(der);
  const TPK& pk = *documents->PKList[0];
  EXPECT_EQ(pk.ContentType, 102u);
  // The loaded key's length and hex must equal the whole decoded block, not any part of it.
  EXPECT_EQ(pk.KeyLength, static_cast<int32_t>(der->size()));
  EXPECT_EQ(pk.Key, toWide(asn::FormatHex(*der)));
}

// Each public key's algorithm, parameters and two sizes: Len0 is the key size in bits (0 when
// unknown), and Len is the bit string length in bits.
TEST(KeyDocuments, PublicKeySizes) {
  struct Case {
    const char* file;
    const wchar_t* algOid;
    const wchar_t* param;
    uint32_t len0;
    uint32_t len;
  };
  const Case cases[] = {
      {"pubkey_rsa2048.der", L"1.2.840.113549.1.1.1", L"05 00", 2048, 2160},
      {"pubkey_ec_p256.der", L"1.2.840.10045.2.1", L"06 08 2A 86 48 CE 3D 03 01 07", 256, 520},
      {"pubkey_ed25519.pem", L"1.3.101.112", L"", 256, 256},
      // Nothing sizes an X25519 key; the bit string still has its length.
      {"pubkey_x25519_size_unknown.der", L"1.3.101.110", L"", 0, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto documents = load(c.file);
    ASSERT_EQ(documents->PubKeyList.size(), 1u);
    const TPubKey& key = *documents->PubKeyList[0];
    EXPECT_EQ(key.ContentType, 103u);
    EXPECT_EQ(key.PublicKey.AlgOID, c.algOid);
    EXPECT_EQ(key.PublicKey.Param, c.param);
    EXPECT_EQ(key.PublicKey.Len0, c.len0);
    EXPECT_EQ(key.PublicKey.Len, c.len);
    // Key is spaced hex of Len / 8 bytes. For example, 2160 bits are 270 bytes, which is 270 * 3 -
    // 1 = 809 characters.
    EXPECT_EQ(key.PublicKey.Key.size(), c.len / 8 * 3 - 1);
  }
}

// Rows are grouped by colour: document header, subject with its name parts, key, and one attribute
// row per attribute, captioned by its OID text. The "Public key" row comes after the attributes.
TEST(KeyRows, RequestRows) {
  const auto documents = load("req_challenge_client_info_csp_extensions.der");
  RowList rows;
  buildTabRows(rows, *documents, 0, {.now = 0});
  EXPECT_EQ(rowShapes(rows), (std::vector<std::wstring>{
                                 L"Format|0|D0FFFF",
                                 L"Version|0|D0FFFF",
                                 L"Subject|0|E0FFE9",
                                 L"  C|5|E0FFE9",
                                 L"  CN|5|E0FFE9",
                                 L"  O|5|E0FFE9",
                                 L"Public key algorithm|0|E9E9E9",
                                 L"Public key length|0|E9E9E9",
                                 L"Public key parameters|2|E9E9E9",
                                 oidText("1.2.840.113549.1.9.7") + L"|0|F0FBFF",
                                 oidText("1.3.6.1.4.1.311.21.20") + L"|0|F0FBFF",
                                 oidText("1.3.6.1.4.1.311.13.2.2") + L"|0|F0FBFF",
                                 oidText("1.2.840.113549.1.9.14") + L"|0|F0FBFF",
                                 oidText("1.2.840.113549.1.9.2") + L"|0|F0FBFF",
                                 L"Public key|2|E9E9E9",
                             }));
  // Row 2 is "Subject", which starts expanded so its name parts are visible.
  EXPECT_TRUE(rows.rows()[2]->Expanded);
  EXPECT_EQ(value(rows, L"Subject"), L"2.5.4.6=DE, 2.5.4.10=Zentrova Tests, 2.5.4.3=Key Request");
  const Row* cn = findRow(rows, L"CN");
  ASSERT_NE(cn, nullptr);
  EXPECT_EQ(cn->Rec.Val, L"Key Request");
  EXPECT_EQ(cn->Rec.Descr, L"Common Name");
  // The length row shows Len0 first and Len in parentheses.
  EXPECT_EQ(value(rows, L"Public key length"), L"2048 (2160) bits");
  EXPECT_EQ(value(rows, L"Public key parameters"), L"05 00");
  EXPECT_EQ(value(rows, oidText("1.2.840.113549.1.9.7")), L"Zentrova-Challenge");
  EXPECT_EQ(value(rows, L"Public key"), documents->CSRList[0]->PublicKey.Key);
}

// With no attributes and an Ed25519 key, there are no attribute rows and no parameter row. The key
// length row is followed directly by the key.
TEST(KeyRows, RequestWithoutAttributesGoesStraightToTheKey) {
  const auto documents = load("req_ed25519.pem");
  RowList rows;
  buildTabRows(rows, *documents, 0, {.now = 0});
  EXPECT_EQ(rowShapes(rows), (std::vector<std::wstring>{
                                 L"Format|0|D0FFFF",
                                 L"Version|0|D0FFFF",
                                 L"Subject|0|E0FFE9",
                                 L"  CN|5|E0FFE9",
                                 L"  O|5|E0FFE9",
                                 L"Public key algorithm|0|E9E9E9",
                                 L"Public key length|0|E9E9E9",
                                 L"Public key|2|E9E9E9",
                             }));
}

TEST(KeyRows, RequestKeyOfUnknownSize) {
  // A request whose key is swapped for an X25519 key, which has no known size.
  crypto::CertificateRequest request = crypto::parseCertificateRequest(readFixture("req_without_attribute_set.der"));
  request.publicKey = crypto::parseSubjectPublicKeyInfo(readFixture("pubkey_x25519_size_unknown.der"));
  TDocuments documents;
  // FormatType 1 names the encoding "Binary" in the Format row.
  documents.FormatType = 1;
  documents.CSRList.push_back(std::make_unique<TCSR>(request));
  RowList rows;
  buildTabRows(rows, documents, 0, {.now = 0});
  // A Len0 of 0 is shown as "not available", while the bit string length still appears.
  EXPECT_EQ(value(rows, L"Public key length"), L"not available (256) bits");
  // An empty Param produces no parameters row.
  EXPECT_EQ(findRow(rows, L"Public key parameters"), nullptr);
}

TEST(KeyRows, PrivateKeyRows) {
  struct Case {
    const char* file;
    std::vector<std::wstring> shapes;
  };
  // A Parameters row appears only for a key with parameters. An attribute kept as hex adds "|hex"
  // to its shape.
  const Case cases[] = {
      {"key_pkcs8_version0_known_inner.der",
       {L"Format|0|D0FFFF", L"Version|0|D0FFFF", L"Algorithm|0|D0FFFF", L"Key data length|0|D0FFFF",
        L"Private key|2|E9E9E9"}},
      {"key_pkcs8_ec_curve_parameters.pem",
       {L"Format|0|D0FFFF", L"Version|0|D0FFFF", L"Algorithm|0|D0FFFF", L"Key data length|0|D0FFFF",
        L"Parameters|2|D0FFFF", L"Private key|2|E9E9E9"}},
      {"key_pkcs8_v2_attributes_public_key.der",
       {L"Format|0|D0FFFF", L"Version|0|D0FFFF", L"Algorithm|0|D0FFFF", L"Key data length|0|D0FFFF",
        oidText("1.2.840.113549.1.9.20") + L"|0|F0FBFF", oidText("1.2.840.113549.1.9.21") + L"|0|F0FBFF|hex",
        L"Private key|2|E9E9E9"}},
      {"key_rsa1024_traditional.pem",
       {L"Format|0|D0FFFF", L"Version|0|D0FFFF", L"Algorithm|0|D0FFFF", L"Key data length|0|D0FFFF",
        L"Private key|2|E9E9E9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto documents = load(c.file);
    RowList rows;
    buildTabRows(rows, *documents, 0, {.now = 0});
    EXPECT_EQ(rowShapes(rows), c.shapes);
    const TPK& pk = *documents->PKList.at(0);
    EXPECT_EQ(value(rows, L"Version"), pk.Version);
    EXPECT_EQ(value(rows, L"Algorithm"), pk.AlgStr);
    EXPECT_EQ(value(rows, L"Private key"), pk.Key);
  }

  const auto ec = load("key_pkcs8_ec_curve_parameters.pem");
  RowList rows;
  buildTabRows(rows, *ec, 0, {.now = 0});
  EXPECT_EQ(value(rows, L"Parameters"), L"06 08 2A 86 48 CE 3D 03 01 07");
  // The key data length is KeyLength in octets.
  EXPECT_EQ(value(rows, L"Key data length"), L"39 octets");
}

TEST(KeyRows, KeyDataLengthInOctets) {
  TDocuments documents;
  documents.FormatType = 2;
  // A bare key built from 1190 arbitrary bytes, under FormatType 2.
  documents.PKList.push_back(std::make_unique<TPK>(asn::ByteView(std::vector<uint8_t>(1190, 0x5A))));
  RowList rows;
  buildTabRows(rows, documents, 0, {.now = 0});
  // FormatType 2 makes the Format row "Base64", and ContentType 102 makes it an RSA private key.
  EXPECT_EQ(value(rows, L"Format"), L"Base64 RSA Private Key");
  EXPECT_EQ(value(rows, L"Algorithm"), L"RSA");
  EXPECT_EQ(value(rows, L"Key data length"), L"1190 octets");
}

// Public key tabs have no Version row. A Parameters row appears only for the EC key, whose
// parameters are not empty.
TEST(KeyRows, PublicKeyRows) {
  struct Case {
    const char* file;
    std::vector<std::wstring> shapes;
    const wchar_t* length;
  };
  const Case cases[] = {
      {"pubkey_ec_p256.der",
       {L"Format|0|D0FFFF", L"Algorithm|0|D0FFFF", L"Public key length|0|D0FFFF", L"Parameters|2|D0FFFF",
        L"Public key|2|E9E9E9"},
       L"256 (520) bits"},
      {"pubkey_x25519_size_unknown.der",
       {L"Format|0|D0FFFF", L"Algorithm|0|D0FFFF", L"Public key length|0|D0FFFF", L"Public key|2|E9E9E9"},
       L"not available (256) bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto documents = load(c.file);
    RowList rows;
    buildTabRows(rows, *documents, 0, {.now = 0});
    EXPECT_EQ(rowShapes(rows), c.shapes);
    EXPECT_EQ(value(rows, L"Public key length"), c.length);
    EXPECT_EQ(value(rows, L"Algorithm"), documents->PubKeyList.at(0)->PublicKey.AlgStr);
    EXPECT_EQ(value(rows, L"Public key"), documents->PubKeyList.at(0)->PublicKey.Key);
  }
}

// Tabs are numbered across the lists in the order requests, private keys, public keys. Here tabs 0
// and 1 are the two requests, 2 is the private key and 3 is the public key.
TEST(KeyRows, TabsOfEachKindFindTheirDocument) {
  TDocuments documents;
  documents.FormatType = 1;
  for (const char* file : {"req_ec_p256.der", "req_without_attribute_set.der"})
    documents.CSRList.push_back(std::make_unique<TCSR>(crypto::parseCertificateRequest(readFixture(file))));
  documents.PKList.push_back(std::make_unique<TPK>(asn::ByteView(std::vector<uint8_t>{1, 2, 3})));
  documents.PubKeyList.push_back(
      std::make_unique<TPubKey>(crypto::parseSubjectPublicKeyInfo(readFixture("pubkey_x25519_size_unknown.der"))));
  const std::pair<int32_t, const wchar_t*> cases[] = {
      {0, L"Request EC"}, {1, L""}, {2, L"Private Key"}, {3, L"Public Key"}};
  for (const auto& [tab, caption] : cases) {
    SCOPED_TRACE(tab);
    EXPECT_EQ(documentTabCaption(documents, tab), caption);
    RowList rows;
    buildTabRows(rows, documents, tab, {.now = 0});
    ASSERT_FALSE(rows.empty());
  }
  RowList second;
  buildTabRows(second, documents, 1, {.now = 0});
  EXPECT_EQ(value(second, L"Subject"), L"2.5.4.6=DE");
  RowList key;
  buildTabRows(key, documents, 2, {.now = 0});
  // Tab 2 must show the three bytes of the bare key, which confirms the tab maps to the private
  // key list.
  EXPECT_EQ(value(key, L"Private key"), L"01 02 03");
}
