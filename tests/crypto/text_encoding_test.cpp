// Base64, PEM armour and hexadecimal text.
#include <gtest/gtest.h>

#include "crypto/base64.h"
#include "crypto/pem.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto_test::fixture;

// Copies the characters as bytes, with no terminator.
asn::Bytes bytes(const std::string& s) { return asn::Bytes(s.begin(), s.end()); }

// Every line, the last one included, ends in CR LF, and empty input gives an empty string with no
// line end. Three bytes make four characters, so 48 bytes fill one 64-character line, and a 49th
// byte starts a new line as AA==.
TEST(Base64, EncodesInLinesOf64WithCrLf) {
  EXPECT_EQ(crypto::base64Encode({}), "");
  EXPECT_EQ(crypto::base64Encode(bytes("f")), "Zg==\r\n");
  EXPECT_EQ(crypto::base64Encode(bytes("fo")), "Zm8=\r\n");
  EXPECT_EQ(crypto::base64Encode(bytes("foo")), "Zm9v\r\n");
  // 48 bytes fill one line exactly: no empty line after it.
  EXPECT_EQ(crypto::base64Encode(asn::Bytes(48, 0)), std::string(64, 'A') + "\r\n");
  EXPECT_EQ(crypto::base64Encode(asn::Bytes(49, 0)), std::string(64, 'A') + "\r\nAA==\r\n");
}

// 294 bytes are six lines of 48 bytes (288 bytes) plus 6 bytes, which take 8 characters. With the
// two armour lines that makes 9 lines.
TEST(Base64, PemOfA2048BitPublicKey) {
  // 294 bytes: six full lines and a shorter one between the armour lines.
  const std::string pem = crypto::pemEncode("PUBLIC KEY", fixture("pubkey_rsa2048.der"));
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < pem.size();) {
    const size_t end = pem.find("\r\n", pos);
    // The assertion inside the loop shows that every line, the END line included, ends in CR LF.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(pem.substr(pos, end - pos));
    pos = end + 2;
  }
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front(), "-----BEGIN PUBLIC KEY-----");
  EXPECT_EQ(lines.back(), "-----END PUBLIC KEY-----");
  for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(lines[i].size(), 64u);
  EXPECT_LT(lines[7].size(), 64u);
  const auto blocks = crypto::readPemBlocks(pem);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].der, fixture("pubkey_rsa2048.der"));
  // The kind comes from the label, as pemKindOf below maps it.
  EXPECT_EQ(blocks[0].kind, crypto::PemKind::PublicKey);
}

TEST(Base64, DecodesAndRejects) {
  // Line ends inside the text are skipped, and missing padding is accepted, so Zm8 decodes like
  // Zm8=.
  EXPECT_EQ(crypto::base64Decode("Zm9v\r\nYmFy"), bytes("foobar"));
  EXPECT_EQ(crypto::base64Decode("Zm8="), bytes("fo"));
  EXPECT_EQ(crypto::base64Decode("Zm8"), bytes("fo"));
  // Refused are a character outside the alphabet, a single leftover character that cannot make a
  // byte, padding followed by data, three padding characters and armour text.
  for (const char* bad : {"Zm9v!", "Z", "Zm9=v", "Zg===", "-----BEGIN"}) EXPECT_FALSE(crypto::base64Decode(bad)) << bad;
  const asn::Bytes der = fixture("cert_rsa2048.der");
  const std::string encoded = crypto::base64Encode(der);
  EXPECT_EQ(crypto::base64Decode(encoded), der);
}

// Text before the first BEGIN line is skipped and labels are kept as written. A block with no END
// line gives nothing, and so does a block holding a header line.
TEST(Pem, BlocksWhateverTheirLabel) {
  const std::string text = "junk before\n" + crypto::pemEncode("X509 CRL", bytes("abc")) +
                           crypto::pemEncode("CERTIFICATE", bytes("def"));
  const auto blocks = crypto::readPemBlocks(text);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].label, "X509 CRL");
  EXPECT_EQ(blocks[0].der, bytes("abc"));
  EXPECT_EQ(blocks[1].label, "CERTIFICATE");
  EXPECT_EQ(blocks[1].der, bytes("def"));
  EXPECT_TRUE(crypto::readPemBlocks("-----BEGIN CERTIFICATE-----\nZm9v\n").empty());  // never ends
  EXPECT_TRUE(crypto::readPemBlocks("-----BEGIN CERTIFICATE-----\nProc-Type: 4\n-----END CERTIFICATE-----\n").empty());
}

TEST(Pem, OnlyKeyLabelsChooseHowABlockIsRead) {
  // A key's bytes do not say which key they are; anything else is read for
  // what its bytes are, whatever label another tool gave it.
  const std::pair<const char*, crypto::PemKind> cases[] = {
      {"PRIVATE KEY", crypto::PemKind::PrivateKey},
      {"RSA PRIVATE KEY", crypto::PemKind::RsaPrivateKey},
      {"PUBLIC KEY", crypto::PemKind::PublicKey},
      {"private key", crypto::PemKind::Object},  // labels are case-sensitive
      {"CERTIFICATE", crypto::PemKind::Object},
      {"X509 CERTIFICATE", crypto::PemKind::Object},
      {"TRUSTED CERTIFICATE", crypto::PemKind::Object},
      {"PKCS #7 SIGNED DATA", crypto::PemKind::Object},
      {"", crypto::PemKind::Object},
  };
  // Only three exact labels choose a key kind, and every other label, the empty one included,
  // gives Object.
  for (const auto& [label, kind] : cases) EXPECT_EQ(crypto::pemKindOf(label), kind) << label;
}

TEST(Pem, LinesAndBoundaries) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, std::string>> blocks;  // label, decoded bytes
  };
  const Case cases[] = {
      {"CR, LF and CR LF end lines; blanks and control characters around a line go",
       "-----BEGIN A-----\rZm9v\r\n \tYmFy\x01\n-----END A-----", {{"A", "foobar"}}},
      {"the end line need not match the begin line", "-----BEGIN A-----\nZm9v\n-----END B-----\n", {{"A", "foo"}}},
      {"a begin line inside a block starts it again",
       "-----BEGIN A-----\nnot base64!\n-----BEGIN B-----\nZm9v\n-----END B-----\n", {{"B", "foo"}}},
      {"lines before an end line without a begin line are a block without a label", "Zm9v\n-----END A-----\n",
       {{"", "foo"}}},
      {"after an end line the last begin line still names the block",
       "-----BEGIN A-----\nZm9v\n-----END A-----\nYmFy\n-----END A-----\n", {{"A", "foo"}, {"A", "bar"}}},
      {"a boundary is a whole line", "x -----BEGIN A-----\nZm9v\n-----END A----- x\n", {}},
      {"a block that decodes to nothing is no block", "-----BEGIN A-----\n-----END A-----\n", {}},
  };
  // found holds each block's label and decoded bytes as strings, so a whole case is compared in
  // one EXPECT_EQ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> found;
    for (const crypto::PemBlock& block : crypto::readPemBlocks(c.text))
      found.emplace_back(block.label, std::string(block.der.begin(), block.der.end()));
    EXPECT_EQ(found, c.blocks);
  }
}

TEST(Pem, FileTextInEveryEncoding) {
  // The first line holds the bytes A9 and FC, which are not valid UTF-8 on their own. The file
  // must still be read in each of the four forms that follow.
  const std::string pem = "\xA9 J\xFCrgen\r\n" + crypto::pemEncode("CERTIFICATE", bytes("foo"));
  asn::Bytes latin1(pem.begin(), pem.end());
  asn::Bytes utf8 = {0xEF, 0xBB, 0xBF};
  utf8.insert(utf8.end(), pem.begin(), pem.end());
  // The UTF-16 forms start with the byte order mark FF FE for little-endian or FE FF for
  // big-endian, and each character is widened with a zero byte on the side of that order.
  asn::Bytes little = {0xFF, 0xFE}, big = {0xFE, 0xFF};
  for (char c : pem) {
    little.insert(little.end(), {static_cast<uint8_t>(c), 0});
    big.insert(big.end(), {0, static_cast<uint8_t>(c)});
  }
  for (const asn::Bytes& file : {latin1, utf8, little, big}) {
    const auto blocks = crypto::readPemFile(file);
    ASSERT_EQ(blocks.size(), 1u) << file.size();
    EXPECT_EQ(blocks[0].der, bytes("foo"));
  }
  // A UTF-16 character beyond ASCII never reads as one that Base64 or PEM takes.
  EXPECT_EQ(crypto::textCharacters(asn::Bytes{0xFF, 0xFE, 0x41, 0x01, 0x2D, 0x00}), "\x80-");
  // Files without a boundary are not read as lines at all.
  EXPECT_TRUE(crypto::readPemFile(fixture("cert_rsa2048_no_armour.b64")).empty());
  // mayHoldPemBlocks is false for binary DER and true for UTF-16 PEM.
  EXPECT_FALSE(crypto::mayHoldPemBlocks(fixture("cert_rsa2048.der")));
  EXPECT_TRUE(crypto::mayHoldPemBlocks(fixture("cert_rsa2048_utf16.pem")));
}

TEST(Base64, WithOrWithoutArmour) {
  // A detached signature saved as text may come either way.
  const std::string armoured = crypto::pemEncode("PKCS7", bytes("signature"));
  // The armoured form is read through readPemBlocks and the bare form through base64Decode. An
  // unterminated block yields nothing.
  EXPECT_EQ(crypto::readPemBlocks(armoured).at(0).der, bytes("signature"));
  EXPECT_EQ(crypto::base64Decode(crypto::base64Encode(bytes("signature"))), bytes("signature"));
  EXPECT_TRUE(crypto::readPemBlocks("-----BEGIN PKCS7-----\nc2ln\n").empty());
}

TEST(Hex, PlainFormsOnly) {
  const asn::Bytes expected = {0x30, 0x82, 0xAB};
  // Byte pairs may be separated by spaces, colons, commas or line ends.
  for (const char* ok : {"3082ab", "30 82 AB", "30:82:ab\n", "30 82\r\nab", "30,82,ab"})
    EXPECT_EQ(crypto::hexDecode(ok), expected) << ok;
  // Refused are empty text, an odd digit count, a space that splits a pair, a 0x prefix, non-hex
  // digits and trailing text.
  for (const char* bad : {"", "308", "3 082ab", "0x30", "30 82 zz", "30 82 ab  0.."})
    EXPECT_FALSE(crypto::hexDecode(bad)) << bad;
}

TEST(Hex, DumpsWithAnOffsetColumn) {
  const asn::Bytes expected = {0x30, 0x82, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a,
                               0x0b, 0x0c, 0x0d, 0x0e, 0x41, 0x42};
  // The ASCII column after 16 bytes is not read, even where it looks like hex.
  EXPECT_EQ(crypto::hexDumpDecode("00000000: 3082 0102 0304 0506 0708 090a 0b0c 0d0e  ab cd\n"
                                  "00000010: 4142                                     AB\n"),
            expected);
  EXPECT_EQ(crypto::hexDumpDecode("0000  30 82 01 02 03 04 05 06  07 08 09 0a 0b 0c 0d 0e   0.......\r\n"
                                  "0010  41 42                                              AB\r\n"),
            expected);
  for (const char* bad : {
           "0000  30 82\n0010  01 02\n",  // the second offset should be 0002
           "0001  30 82\n",                // a dump starts at 0
           "30 82 01 02\n",                // no offset column: plain hex, read elsewhere
           "0000  zz\n",
           "hello world\n",
           "",
       })
    EXPECT_FALSE(crypto::hexDumpDecode(bad)) << bad;
}

}  // namespace
