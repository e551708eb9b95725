#pragma once
// A platform with a small OID table, a formatter for one extension, a zone one
// hour east of UTC and Latin-1 as its code page, installed for each test.

#include <gtest/gtest.h>

#include <map>

#include "decoding/oid_descriptions.h"
#include "decoding/oid_format.h"
#include "decoding/platform_services.h"

namespace asn::testing {

class FakePlatform : public PlatformServices {
 public:
  Text oidName(const std::string& oid) const override {
    static const std::map<std::string, Text> names = {
        {"1.2.840.113549.1.1.1", u"RSA"},
        {"1.2.840.113549.1.1.11", u"sha256RSA"},
        {"2.5.4.3", u"CN"},
        {"2.5.29.19", u"Basic Constraints"},
    };
    const auto found = names.find(oid);
    return found == names.end() ? Text() : found->second;
  }
  Text rdnKey(const std::string& oid) const override {
    static const std::map<std::string, Text> keys = {
        {"2.5.4.3", u"CN"},  {"2.5.4.10", u"O"},  {"2.5.4.11", u"OU"}, {"2.5.4.6", u"C"},
        {"2.5.4.7", u"L"},   {"2.5.4.8", u"S"},   {"2.5.4.5", u"SERIALNUMBER"},
        {"1.2.840.113549.1.9.1", u"E"},           {"0.9.2342.19200300.100.1.25", u"DC"},
    };
    const auto found = keys.find(oid);
    return found == keys.end() ? Text() : found->second;
  }
  std::optional<Text> formatObject(const std::string& oid, ByteView) const override {
    if (oid == "2.5.29.19") return Text(u"Subject Type=CA\r\nPath Length Constraint=None\r\n");
    return std::nullopt;
  }
  std::optional<CivilTime> utcToLocal(const CivilTime& utc) const override {
    CivilTime local = utc;
    if (++local.hour == 24) return std::nullopt;  // the tests stay clear of midnight
    return local;
  }
  Text decodeAnsi(ByteView bytes) const override { return Text(bytes.begin(), bytes.end()); }
  Text timeSeparator() const override { return u":"; }
  int compareNoCase(const Text& a, const Text& b) const override {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
};

// Base of the tests that format: the fake platform and a clean module state.
class WithFakePlatform : public ::testing::Test {
 protected:
  void SetUp() override { setPlatform(&fake_); }
  void TearDown() override {
    setPlatform(nullptr);
    SetHideOID(false);
    ClearOIDDescriptions();
  }

 private:
  FakePlatform fake_;
};

}  // namespace asn::testing
