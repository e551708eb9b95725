#pragma once
// The fields of ASN.1 times and the calendar they are checked against. The
// certificate layer (UTCTime and GeneralizedTime, strictly) and the time-stamp
// decoder (GeneralizedTime by position) read their times with these.

#include <optional>
#include <string_view>

#include "decoding/platform_services.h"

namespace asn {

bool IsLeapYear(int year);
// Days of a month (1..12) of a proleptic Gregorian year.
int DaysInMonth(int year, int month);

// The decimal number of count digits at pos; nullopt when the text is shorter
// or one of them is not a digit. Inline: a revocation list reads six of these
// for each of a million entries.
inline std::optional<int> DecimalField(std::string_view text, size_t pos, size_t count) {
  if (pos > text.size() || count > text.size() - pos) return std::nullopt;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A time-stamp token's GeneralizedTime read by position: year, month, day,
// hour, minute and second from the first fourteen characters, milliseconds
// from characters 16 to 18 (0 when they are not three digits). nullopt when a
// field is not a number or the time is not a valid one.
std::optional<CivilTime> ParsePositionalGeneralizedTime(std::string_view text);

}  // namespace asn
