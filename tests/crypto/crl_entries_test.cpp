// A revocation list's entries are read two ways: the usual shape straight from
// the bytes, every other one by the general reader. The same entry must give
// the same record either way, and be refused the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "crypto/crl.h"
#include "crypto_test_fixtures.h"

namespace {

using asn::Bytes;
using crypto_test::fromHex;
using crypto_test::toHex;

Bytes tlv(uint8_t tag, const Bytes& content) {
  Bytes out;
  asn::AppendHeader(out, tag, content.size());
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// The same element with its length in four bytes: a form only the general
// reader takes.
Bytes tlvLongLength(uint8_t tag, const Bytes& content) {
  Bytes out{tag, 0x84, 0, 0, static_cast<uint8_t>(content.size() >> 8), static_cast<uint8_t>(content.size())};
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

Bytes ascii(const std::string& characters) { return Bytes(characters.begin(), characters.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes crlWithEntries(const Bytes& entries) {
  const Bytes algorithm = tlv(0x30, fromHex("06092a864886f70d01010b0500"));
  const Bytes tbs = tlv(0x30, fromHex("020101") + algorithm + tlv(0x30, {}) + tlv(0x17, ascii("240101000000Z")) +
                                  tlv(0x30, entries));
  return tlv(0x30, tbs + algorithm + fromHex("03020000"));
}

struct EntryCase {
  const char* name;
  uint8_t timeTag;
  const char* time;
  const char* extensions;  // hex of the Extensions SEQUENCE's content; empty for none
  std::optional<asn::CivilTime> date;  // nullopt: the entry is refused
};

const EntryCase kEntryCases[] = {
    {"usual UTCTime", 0x17, "240229123456Z", "", asn::CivilTime{2024, 2, 29, 12, 34, 56, 0}},
    {"first UTCTime", 0x17, "500101000000Z", "", asn::CivilTime{1950, 1, 1, 0, 0, 0, 0}},
    {"last UTCTime", 0x17, "491231235959Z", "", asn::CivilTime{2049, 12, 31, 23, 59, 59, 0}},
    {"century leap day", 0x17, "000229000000Z", "", asn::CivilTime{2000, 2, 29, 0, 0, 0, 0}},
    {"GeneralizedTime", 0x18, "20851231235959Z", "", asn::CivilTime{2085, 12, 31, 23, 59, 59, 0}},
    {"before 1950", 0x18, "19491231235959Z", "", asn::CivilTime{1949, 12, 31, 23, 59, 59, 0}},
    {"after 2085", 0x18, "20860101000000Z", "", asn::CivilTime{2086, 1, 1, 0, 0, 0, 0}},
    {"far future", 0x18, "99991231235959Z", "", asn::CivilTime{9999, 12, 31, 23, 59, 59, 0}},
    {"milliseconds", 0x18, "20200101000000.5Z", "", asn::CivilTime{2020, 1, 1, 0, 0, 0, 500}},
    {"leap second", 0x17, "161231235960Z", "", asn::CivilTime{2016, 12, 31, 23, 59, 59, 0}},
    {"time zone", 0x17, "200101010000+0100", "", asn::CivilTime{2020, 1, 1, 0, 0, 0, 0}},
    {"reason code", 0x17, "200101000000Z", "300a0603551d150403 0a0101", asn::CivilTime{2020, 1, 1, 0, 0, 0, 0}},
    {"critical and two", 0x17, "200101000000Z", "300d0603551d150101ff04030a0101 300a0603551d1804030a0101",
     asn::CivilTime{2020, 1, 1, 0, 0, 0, 0}},
    {"empty extensions", 0x17, "200101000000Z", "", asn::CivilTime{2020, 1, 1, 0, 0, 0, 0}},
    {"no such day", 0x17, "230229000000Z", "", std::nullopt},
    {"month 13", 0x17, "231301000000Z", "", std::nullopt},
    {"not a digit", 0x17, "2301010000x0Z", "", std::nullopt},
    {"not a time", 0x04, "230101000000Z", "", std::nullopt},
    {"malformed OID", 0x17, "200101000000Z", "300a0603551d950403 0a0101", std::nullopt},
    {"extension without value", 0x17, "200101000000Z", "30050603551d15", std::nullopt},
};

std::string withoutSpaces(std::string hex) {
  std::erase(hex, ' ');
  return hex;
}

TEST(CrlEntries, UsualAndOtherFormsReadAlike) {
  for (const EntryCase& test : kEntryCases) {
    SCOPED_TRACE(test.name);
    Bytes content = tlv(0x02, fromHex("00ff01")) + tlv(test.timeTag, ascii(test.time));
    const std::string extensions = withoutSpaces(test.extensions);
    if (!extensions.empty() || std::string(test.name) == "empty extensions")
      content = content + tlv(0x30, fromHex(extensions));
    // The entry between two usual ones, so that each way hands over to the other.
    const Bytes neighbour = tlv(0x30, tlv(0x02, fromHex("01")) + tlv(0x17, ascii("200101000000Z")));
    for (const Bytes& entry : {tlv(0x30, content), tlvLongLength(0x30, content)}) {
      const Bytes der = crlWithEntries(neighbour + entry + neighbour);
      if (!test.date) {
        try {
          (void)crypto::parseCrl(der);
          ADD_FAILURE() << "the entry was taken";
        } catch (const asn::DerError& error) {
          // Refused inside the entry, at the element that broke (or just past
          // the bytes where one is missing). After the entry come the second
          // neighbour, the algorithm (15 bytes) and the signature (4).
          const uint8_t* const entryStart = der.data() + der.size() - 19 - neighbour.size() - entry.size();
          ASSERT_NE(error.position(), nullptr);
          EXPECT_GT(error.position(), entryStart);
          EXPECT_LE(error.position(), entryStart + entry.size());
        }
        continue;
      }
      const crypto::Crl crl = crypto::parseCrl(der);
      ASSERT_EQ(crl.entries.size(), 3u);
      EXPECT_EQ(toHex(crl.serialNumber(crl.entries[0])), "01");
      EXPECT_EQ(toHex(crl.serialNumber(crl.entries[1])), "00ff01");
      EXPECT_EQ(toHex(crl.serialNumber(crl.entries[2])), "01");
      EXPECT_EQ(crl.revocationDate(crl.entries[1]), crypto::packTime(*test.date));
      EXPECT_EQ(toHex(crl.extensionsContent(crl.entries[1])), extensions);
      EXPECT_EQ(toHex(crypto::crlEntryParts(crl.der, crl.entries[1]).revocationTime),
                toHex(tlv(test.timeTag, ascii(test.time))));
      EXPECT_EQ(crl.revocationDate(crl.entries[2]), crypto::packTime({2020, 1, 1, 0, 0, 0, 0}));
    }
  }
}

TEST(CrlEntries, LongerLengthFormsOfTheUsualShape) {
  // Lengths in one and two bytes where one would do: still the usual shape.
  const Bytes serial = fromHex("028101") + fromHex("2a");
  const Bytes time = fromHex("1782000d") + ascii("200101000000Z");
  const Bytes entry = fromHex("308200") + Bytes{static_cast<uint8_t>(serial.size() + time.size())} + serial + time;
  const crypto::Crl crl = crypto::parseCrl(crlWithEntries(entry + entry));
  ASSERT_EQ(crl.entries.size(), 2u);
  EXPECT_EQ(toHex(crl.serialNumber(crl.entries[1])), "2a");
  EXPECT_EQ(crl.revocationDate(crl.entries[1]), crypto::packTime({2020, 1, 1, 0, 0, 0, 0}));
}

// A list long enough to be read in parts side by side, with entries of the
// other forms on both sides of where a part starts.
struct LongList {
  static constexpr uint32_t kEntries = 140000;
  Bytes der;
  std::vector<size_t> entryStart;  // in der

  explicit LongList(const std::vector<uint32_t>& broken = {}) {
    // Written byte by byte: the helpers above would make a million small vectors.
    Bytes entries;
    entries.reserve(kEntries * 27);
    std::vector<size_t> starts;
    starts.reserve(kEntries);
    auto twoDigits = [&](unsigned value) {
      entries.push_back(static_cast<uint8_t>('0' + value / 10));
      entries.push_back(static_cast<uint8_t>('0' + value % 10));
    };
    for (uint32_t i = 0; i < kEntries; ++i) {
      starts.push_back(entries.size());
      const bool otherForm = i % 9973 == 0 || (i >= 65534 && i <= 65538);
      if (otherForm)
        entries.insert(entries.end(), {0x30, 0x84, 0, 0, 0, 21});
      else
        entries.insert(entries.end(), {0x30, 21});
      entries.insert(entries.end(), {0x02, 0x04, 0x01, static_cast<uint8_t>(i >> 16), static_cast<uint8_t>(i >> 8),
                                     static_cast<uint8_t>(i), 0x17, 13});
      twoDigits(10 + i % 30);
      twoDigits(1 + i % 12);
      twoDigits(1 + i % 28);
      for (int zero = 0; zero < 6; ++zero) entries.push_back('0');
      const bool isBroken = std::find(broken.begin(), broken.end(), i) != broken.end();
      entries.push_back(isBroken ? 'X' : 'Z');  // no zone: not a time
    }
    der = crlWithEntries(entries);
    const size_t listContent = der.size() - 19 - entries.size();
    for (size_t start : starts) entryStart.push_back(listContent + start);
  }
};

TEST(CrlEntries, ALongListReadInPartsReadsAsOne) {
  const LongList list;
  const crypto::Crl crl = crypto::parseCrl(list.der);
  ASSERT_EQ(crl.entries.size(), LongList::kEntries);
  for (uint32_t i = 0; i < LongList::kEntries; ++i) {
    ASSERT_EQ(crl.entries[i].offset, list.entryStart[i]) << i;
    const asn::ByteView serial = crl.serialNumber(crl.entries[i]);
    ASSERT_EQ(serial.size(), 4u) << i;
    ASSERT_EQ(serial[0] << 24 | serial[1] << 16 | serial[2] << 8 | serial[3], static_cast<int>(0x01000000 | i)) << i;
    ASSERT_EQ(crl.revocationDate(crl.entries[i]),
              crypto::packTime({static_cast<int>(2010 + i % 30), static_cast<int>(1 + i % 12),
                                static_cast<int>(1 + i % 28), 0, 0, 0, 0}))
        << i;
  }
}

TEST(CrlEntries, ALongListFailsAtItsFirstBrokenEntryWhicheverPartHoldsIt) {
  // Broken in the second half only, then in both halves: the error is always
  // at the first broken entry, as a reading from the start finds it.
  for (const std::vector<uint32_t>& broken : {std::vector<uint32_t>{100000, 120000}, std::vector<uint32_t>{10, 100000}}) {
    const LongList list(broken);
    try {
      (void)crypto::parseCrl(list.der);
      ADD_FAILURE() << "the list was taken";
    } catch (const asn::DerError& error) {
      const uint8_t* const first = list.der.data() + list.entryStart[broken[0]];
      const uint8_t* const next = list.der.data() + list.entryStart[broken[0] + 1];
      EXPECT_GE(error.position(), first) << broken[0];
      EXPECT_LT(error.position(), next) << broken[0];
    }
  }
}

}  // namespace
