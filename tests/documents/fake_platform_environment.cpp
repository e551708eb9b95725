// Every document test formats through the fake platform: the same texts
// natively and under Wine, whatever the host's tables say.

#include <gtest/gtest.h>

#include "decoding/fake_platform.h"

namespace {

class FakePlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { asn::setPlatform(&fake_); }
  void TearDown() override { asn::setPlatform(nullptr); }

 private:
  asn::testing::FakePlatform fake_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FakePlatformEnvironment);

}  // namespace
