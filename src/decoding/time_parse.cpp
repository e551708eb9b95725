/*
 * Proleptic Gregorian calendar rules, and a GeneralizedTime reader that takes its fields by
 * position and checks them against those rules.
 */
#include "decoding/time_parse.h"

#include "decoding/time_format.h"

namespace asn {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12, because it indexes the table unchecked.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<CivilTime> ParsePositionalGeneralizedTime(std::string_view text) {
  const auto year = DecimalField(text, 0, 4), month = DecimalField(text, 4, 2), day = DecimalField(text, 6, 2);
  const auto hour = DecimalField(text, 8, 2), minute = DecimalField(text, 10, 2), second = DecimalField(text, 12, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // Character 14 is never read. Milliseconds are 0 unless characters 15 to 17 are all digits.
  CivilTime utc{*year, *month, *day, *hour, *minute, *second, DecimalField(text, 15, 3).value_or(0)};
  if (!IsValidCivilTime(utc)) return std::nullopt;
  return utc;
}

}  // namespace asn
