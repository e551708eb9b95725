#pragma once
// Date-time values and their two display patterns. A date-time is a count of
// days since 30 December 1899 with the time of day as the fraction
// (millisecond precision), always in the machine's local zone; 0 means none.

#include <optional>

#include "decoding/platform_services.h"

namespace asn {

using DateTime = double;

bool IsValidCivilTime(const CivilTime& time);
// nullopt for an invalid time.
std::optional<DateTime> ToDateTime(const CivilTime& time);
CivilTime FromDateTime(DateTime value);

// UTC to local with the zone's daylight-saving rule for that date; nullopt for
// an invalid time or one the platform rejects.
std::optional<CivilTime> UtcToLocal(const CivilTime& utc);

// "dd.mm.yyyy hh:nn:ss", the separator within the time being the user's locale
// one.
// "dd.mm.yyyy".
Text FormatDate(const CivilTime& t);
Text FormatDateTime(const CivilTime& time);
// "dd.mm.yyyy hh:nn:ss.zzz".
Text FormatDateTimeMs(const CivilTime& time);
// The second pattern when the milliseconds are not 0, else the first.
Text FormatDateTimePrecise(const CivilTime& time);

}  // namespace asn
