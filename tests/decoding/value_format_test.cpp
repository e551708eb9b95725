/*
 * Tests the value formatters used in decoding: hex dumps, decimal strings of any length, big- and
 * little-endian integers, booleans, OIDs and their descriptions, DER tag-length headers, the
 * encapsulation check, and date-time text. FormatInteger is checked against a slow reference built
 * from DecimalAdd and DecimalMultiply, on random inputs and on very large ones. The OID
 * descriptions are loaded from text, from a temporary folder, on a background thread and from a
 * failing stream. The fixture clears them, together with the hide-OID flag, after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "decoding/decimal.h"
#include "decoding/hex_format.h"
#include "decoding/integer_format.h"
#include "decoding/oid_descriptions.h"
#include "decoding/oid_format.h"
#include "decoding/tag_length.h"
#include "decoding/text_convert.h"
#include "decoding/time_format.h"
#include "decoding/der_builder.h"
#include "decoding/der_error_kind.h"
#include "decoding/fake_platform.h"

using namespace asn;

namespace {

// The digit-string route exactly as specified: value * 256 + byte, per byte.
Text slowFormatInteger(ByteView bytes) {
  if (bytes.empty()) return u"0";
  const bool negative = bytes[0] > 0x7F;
  std::string value = "0";
  for (uint8_t b : bytes) {
    // Two's complement gives -x = ~x + 1, so a negative number's magnitude is built from the
    // complemented bytes and then raised by one. For 0xFF: ~0xFF is 0, 0 + 1 = 1, which is printed
    // as "-1".
    const uint8_t digit = negative ? static_cast<uint8_t>(~b) : b;
    // Each step is value * 256 + byte; the results may keep leading zeros, and those are stripped
    // after the loop.
    value = DecimalAdd(DecimalMultiply("256", value), std::to_string(digit));
  }
  if (negative) value = DecimalAdd(value, "1");
  while (value.size() > 1 && value[0] == '0') value.erase(0, 1);
  return AsciiToText((negative ? "-" : "") + value);
}

Bytes randomBytes(size_t count, unsigned seed) {
  // A fixed seed makes every random case repeat from run to run.
  std::mt19937 generator(seed);
  Bytes bytes(count);
  // Each 32-bit output contributes its low eight bits.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

}  // namespace

TEST(FormatHex, Table) {
  const struct {
    Bytes bytes;
    bool reversed;
    Text text;
  } cases[] = {
      {{}, false, u""},
      {{0x05}, false, u"05"},
      {{0x0A, 0xFF}, false, u"0A FF"},
      {{0x0A, 0xFF}, true, u"FF 0A"},
      {{0x00, 0x10, 0xAB}, true, u"AB 10 00"},
  };
  // Bytes are written as uppercase hex pairs separated by single spaces; reversed writes the last
  // byte first.
  for (const auto& c : cases) EXPECT_EQ(FormatHex(c.bytes, c.reversed), c.text);
}

TEST(Decimal, AddAndMultiplyKeepTheirSpecifiedForms) {
  EXPECT_EQ(DecimalAdd("999", "1"), "1000");
  // A sum keeps the width of its longer operand, so "0042" + "8" stays four digits.
  EXPECT_EQ(DecimalAdd("0042", "8"), "0050");  // leading zeros stay
  EXPECT_EQ(DecimalAdd("5", "0095"), "0100");
  EXPECT_EQ(DecimalMultiply("12", "34"), "408");
  EXPECT_EQ(DecimalMultiply("0", "256"), "000");  // the product may carry leading zeros
  EXPECT_EQ(DecimalMultiply("99", "99"), "9801");
}

TEST(FormatInteger, Table) {
  const struct {
    Bytes bytes;
    Text text;
  } cases[] = {
      {{}, u"0"},
      {{0x00}, u"0"},
      {{0x7F}, u"127"},
      {{0x00, 0x80}, u"128"},
      {{0x01, 0x00}, u"256"},
      {{0xFF}, u"-1"},
      {{0x80}, u"-128"},
      {{0xFF, 0x7F}, u"-129"},
      {{0x00, 0x00, 0x05}, u"5"},
      {{0xFF, 0xFF}, u"-1"},
      {{0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, u"-9223372036854775808"},
      // A 20-byte serial number, every digit.
      {{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF},
       u"730750818665451459101842416358141509827966271487"},
      {{0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00},
       u"-730750818665451459101842416358141509827966271488"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatInteger(c.bytes), c.text) << FormatHex(c.bytes).size();
}

TEST(FormatInteger, EqualsTheDigitStringRoute) {
  // Sizes on both sides of the thresholds where the fast route changes method.
  for (size_t size : {1u, 3u, 16u, 20u, 191u, 192u, 193u, 257u, 512u, 1025u}) {
    for (unsigned seed = 0; seed < 2; ++seed) {
      // Deriving the seed from the size gives each size and each run its own bytes, with a first
      // byte of either sign.
      const Bytes bytes = randomBytes(size, static_cast<unsigned>(size * 7 + seed));
      EXPECT_EQ(FormatInteger(bytes), slowFormatInteger(bytes)) << size << " bytes, seed " << seed;
    }
  }
}

TEST(FormatInteger, LargeValuesAreExact) {
  // 10^k - 1 rounds every limb boundary; 2^(8n) - 1 is all FF bytes after a zero.
  Bytes allOnes(40000, 0xFF);
  // The leading 0x00 keeps the value positive, so the bytes read as 2^320000 - 1 rather than -1.
  allOnes.insert(allOnes.begin(), 0x00);
  const Text text = FormatInteger(allOnes);
  // 2^320000 - 1 has 96330 digits and ends in ...5 (2^320000 ends in 6).
  EXPECT_EQ(text.size(), 96330u);
  EXPECT_EQ(text.back(), u'5');
  // Negating flips only the sign: -(2^320000) + 1 ... checked through the
  // complement identity FF..FF 01 = -(FF) and a symmetric pair.
  Bytes positive = randomBytes(30000, 7);
  // Clearing the top bit makes x nonnegative, so its complement below has the top bit set and is
  // negative.
  positive[0] &= 0x7F;
  Bytes negative = positive;
  for (uint8_t& b : negative) b = static_cast<uint8_t>(~b);
  // ~x = -x - 1, so FormatInteger(~x) is "-" and x + 1.
  Bytes plusOne = positive;
  // Adds one from the last byte toward the first, carrying as long as a byte wraps round to zero.
  for (size_t i = plusOne.size(); i-- > 0;) {
    if (++plusOne[i] != 0) break;
  }
  EXPECT_EQ(FormatInteger(negative), u"-" + FormatInteger(plusOne));
}

TEST(FormatInteger, PowersOfTenHaveEveryDigitRight) {
  // 10^90000 in binary, built by multiplying by 10^9; then it and 10^90000 - 1
  // must come back as "1" and 90000 zeros, and 90000 nines.
  constexpr size_t kDigits = 90000;
  std::vector<uint32_t> words = {1};  // little-endian
  // 90000 / 9 = 10000 multiplications by 10^9 reach 10^90000.
  for (size_t i = 0; i < kDigits / 9; ++i) {
    uint64_t carry = 0;
    for (uint32_t& w : words) {
      // A 32-bit word times 10^9 plus the carry stays below 2^63, so the product cannot overflow.
      const uint64_t t = uint64_t{w} * 1000000000u + carry;
      w = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) words.push_back(static_cast<uint32_t>(carry));
  }
  Bytes power = {0x00};  // a leading zero keeps it positive
  for (size_t i = words.size(); i-- > 0;) {
    // Words are taken from the most significant down and their bytes from the top, which gives
    // big-endian content.
    for (int shift = 24; shift >= 0; shift -= 8) power.push_back(static_cast<uint8_t>(words[i] >> shift));
  }
  EXPECT_EQ(FormatInteger(power), u"1" + Text(kDigits, u'0'));
  Bytes belowPower = power;
  for (size_t i = belowPower.size(); i-- > 0;) {
    // Subtracts one with a borrow: the post-decrement stops at the first byte that was nonzero
    // before it, and the value is above zero, so the leading 0x00 is never reached.
    if (belowPower[i]-- != 0) break;
  }
  EXPECT_EQ(FormatInteger(belowPower), Text(kDigits, u'9'));
}

TEST(FormatLittleEndianInteger, Table) {
  // An empty input gives empty text here, while FormatInteger gives "0".
  EXPECT_EQ(FormatLittleEndianInteger({}), u"");
  // The first byte is the lowest, so 01 02 is 0x0201 = 513. The last byte carries the sign, so 00
  // 80 is 0x8000, read as -32768.
  EXPECT_EQ(FormatLittleEndianInteger(Bytes{0x01, 0x02}), u"513");
  EXPECT_EQ(FormatLittleEndianInteger(Bytes{0xFF}), u"-1");
  EXPECT_EQ(FormatLittleEndianInteger(Bytes{0x00, 0x80}), u"-32768");
}

TEST(FormatBoolean, Words) {
  EXPECT_EQ(FormatBoolean(0), u"False");
  EXPECT_EQ(FormatBoolean(1), u"True");
  // Every nonzero byte counts as True, not just 1.
  EXPECT_EQ(FormatBoolean(0xFF), u"True");
}

TEST(DecodeOID, Table) {
  const struct {
    Bytes content;
    std::string dotted;
  } cases[] = {
      {{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01}, "1.2.840.113549.1.1.1"},
      {{0x88, 0x37}, "2.999"},
      {{0x55, 0x1D, 0x0F}, "2.5.29.15"},
      {{0x2B, 0x06, 0x01}, "1.3.6.1"},
      {{0x00}, "0.0"},
      {{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, "2.4294967215"},
  };
  // The first subidentifier holds two arcs. For 88 37 it is 8 × 128 + 55 = 1079, which is at least
  // 80, so the arcs are 2 and 1079 - 80 = 999. In the last case the five bytes give 32 one bits,
  // 4294967295, and minus 80 that is 4294967215.
  for (const auto& c : cases) EXPECT_EQ(DecodeOID(c.content), c.dotted);
  // Empty, a continuation running off the end, an arc above 32 bits.
  for (const Bytes& bad : {Bytes{}, Bytes{0x2A, 0x86}, Bytes{0x2A, 0x90, 0x80, 0x80, 0x80, 0x00}})
    EXPECT_THROW(DecodeOID(bad), DerError);
}

TEST(ReadBase128, AdvancesPastOneSubidentifier) {
  const Bytes bytes = {0x86, 0x48, 0x05};
  size_t position = 0;
  // 0x86 has its continuation bit set and carries 6, and 0x48 is 72 and ends the arc: 6 × 128 + 72
  // = 840.
  EXPECT_EQ(ReadBase128(bytes, position), 840u);
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(ReadBase128(bytes, position), 5u);
}

TEST(ReadTagLength, ShortLongAndIndefiniteForms) {
  Bytes longForm = {0x04, 0x82, 0x01, 0x00};
  // 0x82 says two length bytes follow, and 01 00 makes 256. resize supplies those 256 content
  // bytes, so the element fits the data.
  longForm.resize(4 + 256, 0xAA);
  const TagLength a = ReadTagLength(longForm, 0);
  EXPECT_EQ(a.tag, 0x04);
  EXPECT_EQ(a.length, 256u);
  EXPECT_EQ(a.content, 4u);

  // 0x80 is the indefinite form: it is reported as length 0, with the content starting right after
  // the two header bytes.
  const TagLength b = ReadTagLength(Bytes{0x30, 0x80, 0x02, 0x01, 0x00}, 0);
  EXPECT_EQ(b.tag, 0x30);
  EXPECT_EQ(b.length, 0u);
  EXPECT_EQ(b.content, 2u);

  // The read starts at offset 2, and end() is the content start plus the length: 4 + 1 = 5.
  const TagLength c = ReadTagLength(Bytes{0x00, 0x00, 0x3F, 0x01, 0x07}, 2);  // any tag byte, taken whole
  EXPECT_EQ(c.tag, 0x3F);
  EXPECT_EQ(c.end(), 5u);
}

TEST(ReadTagLength, EveryReadStaysWithinTheBytes) {
  // ShortData is for bytes that run out before the element ends. BadLength is for a length field
  // that is itself refused, here with five or 127 length bytes.
  const std::vector<std::pair<Bytes, DerErrorKind>> cases = {
      {{}, DerErrorKind::ShortData},
      {{0x04}, DerErrorKind::ShortData},                                            // no length
      {{0x04, 0x03, 0x01, 0x02}, DerErrorKind::ShortData},                          // one byte short
      {{0x04, 0x82, 0x01}, DerErrorKind::ShortData},                                // length field cut short
      {{0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, DerErrorKind::ShortData},        // 4 GB claimed
      {{0x04, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}, DerErrorKind::BadLength},  // five length bytes
      {{0x04, 0xFF}, DerErrorKind::BadLength},                                      // 127 length bytes announced
  };
  for (const auto& [bytes, kind] : cases)
    EXPECT_EQ(asn::testing::derErrorKindOf([&] { ReadTagLength(bytes, 0); }), kind) << FormatHex(bytes).size();
  // Position at the end.
  EXPECT_EQ(asn::testing::derErrorKindOf([] { ReadTagLength(Bytes{0x05, 0x00}, 2); }), DerErrorKind::ShortData);
}

TEST(IsEncapsulated, Borders) {
  const struct {
    uint8_t tag;
    Bytes content;
    bool expected;
  } cases[] = {
      {0x04, {0x30, 0x03, 0x02, 0x01, 0x05}, true},             // SEQUENCE filling 5 bytes
      {0x04, {0x0C, 0x03, 'a', 'b', 'c'}, true},                // UTF8String
      {0x04, {0x30, 0x02, 0x05, 0x00}, false},                  // only four bytes
      {0x04, {0x02, 0x03, 0x01, 0x02, 0x03}, false},            // wraps an INTEGER
      {0x04, {0x30, 0x02, 0x05, 0x00, 0x00}, false},            // inner element shorter
      {0x04, {0x30, 0x05, 0x02, 0x01, 0x05}, false},            // inner element longer
      {0x03, {0x30, 0x03, 0x02, 0x01, 0x05}, false},            // not an OCTET STRING
      {0x04, {0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}, false},      // inner length beyond the data
  };
  // By this table, an OCTET STRING counts as encapsulating only when its content is one SEQUENCE
  // or UTF8String whose own length ends exactly at the last byte, and when there are five or more
  // bytes.
  for (const auto& c : cases) EXPECT_EQ(IsEncapsulated(c.tag, c.content), c.expected) << FormatHex(c.content).size();
}

class FormatOIDTest : public asn::testing::WithFakePlatform {};

TEST_F(FormatOIDTest, PlatformThenFileThenDottedText) {
  SetOIDDescriptions(asn::testing::ascii("1.2.840.113549.1.1.1 = from the file\r\n"
                                          "  1.2.840.10045.2.1 =  ecPublicKey  \r\n"
                                          "1.2.840.10045.2.1=second line loses\n"
                                          "no equals sign here\n"
                                          "=nameless\n"));
  // The platform's name wins over the file's line for the same OID. The description comes first,
  // with the dotted OID in brackets after it.
  EXPECT_EQ(FormatOID("1.2.840.113549.1.1.1"), u"RSA [1.2.840.113549.1.1.1]");
  // Key and value are trimmed, and for a repeated OID the first line wins. Lines without "=" or
  // without an OID before it are skipped.
  EXPECT_EQ(FormatOID("1.2.840.10045.2.1"), u"ecPublicKey [1.2.840.10045.2.1]");
  EXPECT_EQ(FormatOID("1.2.3.4"), u"1.2.3.4");
  // Hiding drops the bracketed OID only when there is a description; an OID without one still
  // shows its dotted form.
  SetHideOID(true);
  EXPECT_EQ(FormatOID("1.2.840.113549.1.1.1"), u"RSA");
  EXPECT_EQ(FormatOID("1.2.840.10045.2.1"), u"ecPublicKey");
  EXPECT_EQ(FormatOID("1.2.3.4"), u"1.2.3.4");
  EXPECT_EQ(OIDDescription(""), u"");
}

TEST_F(FormatOIDTest, DescriptionFileEncodings) {
  const Bytes utf8 = {0xEF, 0xBB, 0xBF, '1', '.', '2', '=', 0xC3, 0xA9};
  // Each call replaces the whole table, and the encoding is chosen by the byte-order mark, as for
  // text files.
  SetOIDDescriptions(utf8);
  EXPECT_EQ(OIDDescription("1.2"), u"\u00E9");
  const Bytes utf16le = {0xFF, 0xFE, '1', 0, '.', 0, '2', 0, '=', 0, 0x3B, 0x04};
  SetOIDDescriptions(utf16le);
  EXPECT_EQ(OIDDescription("1.2"), u"\u043B");
  const Bytes utf16be = {0xFE, 0xFF, 0, '1', 0, '.', 0, '2', 0, '=', 0x04, 0x3B};
  SetOIDDescriptions(utf16be);
  EXPECT_EQ(OIDDescription("1.2"), u"\u043B");
  const Bytes ansi = {'1', '.', '2', '=', 0xE9};  // the fake code page is Latin-1
  SetOIDDescriptions(ansi);
  EXPECT_EQ(OIDDescription("1.2"), u"\u00E9");
}

TEST_F(FormatOIDTest, LoadsTheFileOfAFolder) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zentrova-oid-test";
  std::filesystem::create_directories(folder);
  {
    // The inner scope closes the stream, which writes the file out before it is loaded.
    std::ofstream out(folder / "oid.txt", std::ios::binary);
    out << "\xEF\xBB\xBF" "1.3.101.112 = curveEd25519\r\n2.5.4.97 = organizationIdentifier\r\n";
  }
  // Given a folder, the loader reads the oid.txt inside it.
  LoadOIDDescriptions(folder);
  EXPECT_EQ(FormatOID("1.3.101.112"), u"curveEd25519 [1.3.101.112]");
  EXPECT_EQ(OIDDescription("2.5.4.97"), u"organizationIdentifier");
  LoadOIDDescriptions(folder / "oid.txt");  // or the file itself
  EXPECT_EQ(OIDDescription("2.5.4.97"), u"organizationIdentifier");

  // Read on a thread of its own: the first lookup waits for it, and what was
  // there before is gone at once.
  SetOIDDescriptions(asn::testing::ascii("1.2=before"));
  StartLoadingOIDDescriptions(folder);
  EXPECT_EQ(OIDDescription("1.2"), u"");
  EXPECT_EQ(OIDDescription("2.5.4.97"), u"organizationIdentifier");
  StartLoadingOIDDescriptions(folder / "missing.txt");
  FinishLoadingOIDDescriptions();
  // Loading a file that does not exist still replaces the table, so it ends up empty.
  EXPECT_EQ(OIDDescription("2.5.4.97"), u"");
  std::filesystem::remove_all(folder);
}

// A stream whose reads fail after a number of bytes, as a file on a failing
// disk or a dropped network share does.
class FailingAfter : public std::streambuf {
 public:
  FailingAfter(std::string bytes, size_t goodBytes) : bytes_(std::move(bytes)), good_(goodBytes) {}

 protected:
  // Hands out one byte per call, so the failure point is exact to the byte. Once at_ reaches good_
  // it throws instead of ever returning end of file.
  int_type underflow() override {
    if (at_ >= good_) throw std::ios_base::failure("read error");
    if (at_ >= bytes_.size()) return traits_type::eof();
    current_ = bytes_[at_++];
    setg(&current_, &current_, &current_ + 1);
    return traits_type::to_int_type(current_);
  }

 private:
  std::string bytes_;
  size_t good_;
  size_t at_ = 0;
  char current_ = 0;
};

TEST_F(FormatOIDTest, AReadErrorKeepsTheLinesReadSoFar) {
  const std::string file = "1.2.3 = first\r\n1.2.4 = second\r\n1.2.5 = cut short";
  // The read fails five bytes before the end, inside the last line, which has no line end.
  FailingAfter failing(file, file.size() - 5);
  std::istream in(&failing);
  LoadOIDDescriptions(in);
  EXPECT_EQ(OIDDescription("1.2.3"), u"first");
  EXPECT_EQ(OIDDescription("1.2.4"), u"second");
  EXPECT_EQ(OIDDescription("1.2.5"), u"");  // its line was not read whole

  // With good_ past the size, the stream reaches end of file normally, and a last line without a
  // line end still counts.
  FailingAfter whole(file, file.size() + 1);
  std::istream complete(&whole);
  LoadOIDDescriptions(complete);
  EXPECT_EQ(OIDDescription("1.2.5"), u"cut short");
}

TEST_F(FormatOIDTest, MissingFileLeavesTheListEmpty) {
  SetOIDDescriptions(asn::testing::ascii("1.2=x"));
  // A folder that does not exist clears the table loaded before, so "1.2" loses its description.
  LoadOIDDescriptions(std::filesystem::path(ZENTROVA_FIXTURES) / "no-such-folder");
  EXPECT_EQ(OIDDescription("1.2"), u"");
}

TEST(TimeFormat, PatternsAndDateTime) {
  const CivilTime t{2024, 1, 31, 9, 5, 7, 42};
  EXPECT_EQ(FormatDateTime(t), u"31.01.2024 09:05:07");
  EXPECT_EQ(FormatDateTimeMs(t), u"31.01.2024 09:05:07.042");
  // The precise form adds milliseconds only when they are nonzero.
  EXPECT_EQ(FormatDateTimePrecise(t), u"31.01.2024 09:05:07.042");
  EXPECT_EQ(FormatDateTimePrecise(CivilTime{2024, 1, 31, 9, 5, 7, 0}), u"31.01.2024 09:05:07");

  // The value counts days from 30 Dec 1899, with the time of day as a fraction: 1 Jan 1900 is two
  // days later, and noon adds 0.5, which gives 2.5.
  EXPECT_DOUBLE_EQ(*ToDateTime(CivilTime{1899, 12, 30, 0, 0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(*ToDateTime(CivilTime{1900, 1, 1, 12, 0, 0, 0}), 2.5);
  EXPECT_DOUBLE_EQ(*ToDateTime(CivilTime{2000, 1, 1, 0, 0, 0, 0}), 36526.0);
  // 2023 has no 29 February, so no value comes back.
  EXPECT_FALSE(ToDateTime(CivilTime{2023, 2, 29, 0, 0, 0, 0}));
  const CivilTime back = FromDateTime(*ToDateTime(t));
  // The round trip through a double is compared as millisecond text, which tolerates rounding
  // smaller than a millisecond.
  EXPECT_EQ(FormatDateTimeMs(back), FormatDateTimeMs(t));
  const CivilTime early{1800, 6, 15, 18, 30, 0, 500};
  // A date before 1899 gives a negative value and still comes back to the same millisecond.
  EXPECT_EQ(FormatDateTimeMs(FromDateTime(*ToDateTime(early))), u"15.06.1800 18:30:00.500");
}
