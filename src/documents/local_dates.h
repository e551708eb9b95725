#pragma once
// UTC instants of a revocation list's entries as local times, for a million of
// them. The zone's offset changes at most a few times a year, so it is asked of
// the platform per UTC day (at its start and its end), and a day whose two
// offsets agree uses that offset throughout; only a day with a change asks
// again, per quarter hour (every zone changes on a quarter hour). Days and
// their calendar dates are kept in small tables indexed by the day number, so
// that a list spanning years looks each up in one place.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "crypto/crl.h"
#include "decoding/time_format.h"

namespace zentrova {

class LocalDates {
 public:
  // The local time; nullopt when the platform cannot convert it.
  std::optional<asn::CivilTime> local(crypto::PackedTime utc);
  // The local date-time; 0 when the platform cannot convert it.
  asn::DateTime convert(crypto::PackedTime utc);

 private:
  static constexpr int64_t kUnconvertible = INT64_MIN;
  static constexpr int64_t kChanges = INT64_MIN + 1;
  static constexpr int64_t kNoDay = INT64_MIN;
  static constexpr size_t kDays = 8192;  // more than twenty years without a collision

  struct DayOffset {
    int64_t day = kNoDay;  // UTC day number
    int64_t offset = 0;    // or kChanges, kUnconvertible
  };
  struct CalendarDay {
    int64_t day = kNoDay;  // local day number
    int year = 0, month = 0, dayOfMonth = 0;
  };

  int64_t offsetAt(crypto::PackedTime utc);
  int64_t dayOffset(int64_t day);
  const CalendarDay& calendarDay(int64_t day);

  std::unordered_map<int64_t, int64_t> offsets_;  // by UTC instant
  // Made at the first look-up: most lists are converted a few dates at a time.
  std::vector<DayOffset> days_;
  std::vector<CalendarDay> calendar_;
};

}  // namespace zentrova
