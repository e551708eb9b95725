// The fields and the calendar of ASN.1 times.

#include "decoding/time_parse.h"

#include <gtest/gtest.h>

namespace asn {
namespace {

TEST(TimeParse, CalendarAndDecimalFields) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DecimalField("x2024", 1, 4), 2024);
  EXPECT_EQ(DecimalField("12", 1, 2), std::nullopt);  // runs past the end
  EXPECT_EQ(DecimalField("1a", 0, 2), std::nullopt);
  EXPECT_EQ(DecimalField("12", 5, 1), std::nullopt);
}

TEST(TimeParse, PositionalGeneralizedTime) {
  struct Case {
    const char* text;
    std::optional<int> millisecond;  // nullopt: no time
  } cases[] = {
      {"20240131120000.123Z", 123},
      {"20240131120000Z", 0},
      {"20240131120000.5Z", 0},  // fewer than three digits: none
      {"20240131120000.1234Z", 123},
      {"20240230120000Z", std::nullopt},  // no such day
      {"2024013112000", std::nullopt},    // a field cut short
      {"2024O131120000Z", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto time = ParsePositionalGeneralizedTime(c.text);
    ASSERT_EQ(time.has_value(), c.millisecond.has_value()) << c.text;
    if (!time) continue;
    EXPECT_EQ(time->year, 2024) << c.text;
    EXPECT_EQ(time->day, 31) << c.text;
    EXPECT_EQ(time->hour, 12) << c.text;
    EXPECT_EQ(time->millisecond, *c.millisecond) << c.text;
  }
}

}  // namespace
}  // namespace asn
