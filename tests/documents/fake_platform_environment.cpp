// Every document test formats through the fake platform: the same texts
// natively and under Wine, whatever the host's tables say. Its zone is an hour
// east of UTC here too, but a time near midnight moves to the next day (the
// fixtures' validity ends at 23:59:59).

#include <gtest/gtest.h>

#include "decoding/fake_platform.h"
#include "decoding/time_format.h"

namespace {

class DocumentsPlatform final : public asn::PlatformServices {
 public:
  asn::Text oidName(const std::string& oid) const override { return fake_.oidName(oid); }
  asn::Text rdnKey(const std::string& oid) const override { return fake_.rdnKey(oid); }
  std::optional<asn::Text> formatObject(const std::string& oid, asn::ByteView value) const override {
    return fake_.formatObject(oid, value);
  }
  std::optional<asn::CivilTime> utcToLocal(const asn::CivilTime& utc) const override {
    const std::optional<asn::DateTime> serial = asn::ToDateTime(utc);
    if (!serial || *serial < 0) return std::nullopt;
    return asn::FromDateTime(*serial + 1.0 / 24);
  }
  asn::Text decodeAnsi(asn::ByteView bytes) const override { return fake_.decodeAnsi(bytes); }
  asn::Text timeSeparator() const override { return fake_.timeSeparator(); }
  int compareNoCase(const asn::Text& a, const asn::Text& b) const override { return fake_.compareNoCase(a, b); }

 private:
  asn::testing::FakePlatform fake_;
};

class FakePlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { asn::setPlatform(&platform_); }
  void TearDown() override { asn::setPlatform(nullptr); }

 private:
  DocumentsPlatform platform_;
};

// GoogleTest owns the environments it is given.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FakePlatformEnvironment);

}  // namespace
