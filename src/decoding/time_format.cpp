/*
 * Converts between calendar fields and date-time numbers and writes calendar fields as text. Two
 * integer routines map dates to day numbers counted from 1970-01-01 and back. A date-time is that
 * day number moved to the 30 December 1899 epoch, with the time of day as a fraction. The
 * formatters write zero-padded fields and ask the platform for the time separator on each call.
 */
#include "decoding/time_format.h"

#include <cmath>

#include "decoding/time_parse.h"

namespace asn {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
int64_t daysFromCivil(int64_t y, int m, int d) {
  // The year is counted from March, so the leap day falls at its end; January and February belong
  // to the year before.
  y -= m <= 2;
  // The era is floored for negative years, so every era holds exactly 400 years, or 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is 1970-01-01 in this March-based count, so that date gives 0.
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, CivilTime& out) {
  // The inverse of daysFromCivil, using the same March-based eras.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
}

// The date-time epoch in days since 1970: 1899-12-30 gives -25569.
const int64_t kEpochDays = daysFromCivil(1899, 12, 30);

void appendNumber(Text& out, int value, int width) {
  Text digits;
  // Negative values print as 0, and a value wider than width is kept whole, not cut.
  if (value < 0) value = 0;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), u'0');
  out += digits;
}

}  // namespace

bool IsValidCivilTime(const CivilTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
         t.second >= 0 && t.second < 60 && t.millisecond >= 0 && t.millisecond < 1000;
}

std::optional<DateTime> ToDateTime(const CivilTime& t) {
  if (!IsValidCivilTime(t)) return std::nullopt;
  // Example: 2 January 1900 at 12:00 gives 3 + 0.5 = 3.5, and 29 December 1899 at 06:00 gives -1 -
  // 0.25 = -1.25.
  const double days = static_cast<double>(daysFromCivil(t.year, t.month, t.day) - kEpochDays);
  const double fraction =
      static_cast<double>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond) / kMsPerDay;
  // Before the epoch the whole part counts back while the fraction still runs
  // forward from midnight.
  return days >= 0 ? days + fraction : days - fraction;
}

CivilTime FromDateTime(DateTime value) {
  CivilTime t;
  const double whole = std::trunc(value);
  const int64_t days = static_cast<int64_t>(whole);
  // The fraction is taken by absolute value, matching ToDateTime: -1.25 gives day -1 and 21600000
  // ms, which is 06:00.
  int64_t ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  int64_t dayNumber = days + kEpochDays;
  if (ms >= kMsPerDay) {  // rounding carried into the next day
    ms -= kMsPerDay;
    ++dayNumber;
  }
  civilFromDays(dayNumber, t);
  t.millisecond = static_cast<int>(ms % 1000);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.minute = static_cast<int>(ms / 60000 % 60);
  // After the carry ms is below one day, so hour stays within 0..23 without a modulo.
  t.hour = static_cast<int>(ms / 3600000);
  return t;
}

std::optional<CivilTime> UtcToLocal(const CivilTime& utc) {
  if (!IsValidCivilTime(utc)) return std::nullopt;
  std::optional<CivilTime> local = platform().utcToLocal(utc);
  // A platform answer that is not a valid time, for example one outside years 1..9999, is refused
  // so the formatters never see it.
  if (local && !IsValidCivilTime(*local)) return std::nullopt;
  return local;
}

Text FormatDate(const CivilTime& t) {
  Text out;
  appendNumber(out, t.day, 2);
  out += u'.';
  appendNumber(out, t.month, 2);
  out += u'.';
  appendNumber(out, t.year, 4);
  return out;
}

Text FormatDateTime(const CivilTime& t) {
  const Text separator = platform().timeSeparator();
  Text out = FormatDate(t);
  out += u' ';
  appendNumber(out, t.hour, 2);
  out += separator;
  appendNumber(out, t.minute, 2);
  out += separator;
  appendNumber(out, t.second, 2);
  return out;
}

Text FormatDateTimeMs(const CivilTime& t) {
  Text out = FormatDateTime(t);
  out += u'.';
  appendNumber(out, t.millisecond, 3);
  return out;
}

Text FormatDateTimePrecise(const CivilTime& t) { return t.millisecond != 0 ? FormatDateTimeMs(t) : FormatDateTime(t); }

}  // namespace asn
