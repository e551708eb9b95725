#pragma once
// UTC instants of a revocation list's entries as local date-times, for a
// million of them: the zone's offset changes at most a few times a year, so it
// is asked of the platform per UTC day (at its start and its end) and a day
// whose two offsets agree uses that offset throughout. Only a day with a change
// asks again, per quarter hour (every zone changes on a quarter hour).

#include <cstdint>
#include <unordered_map>

#include "crypto/crl.h"
#include "decoding/time_format.h"

namespace zentrova {

class LocalDates {
 public:
  // The local date-time; 0 when the platform cannot convert it.
  asn::DateTime convert(crypto::PackedTime utc);

 private:
  static constexpr int64_t kUnconvertible = INT64_MIN;
  static constexpr int64_t kChanges = INT64_MIN + 1;

  int64_t offsetAt(crypto::PackedTime utc);
  int64_t dayOffset(int64_t day);

  std::unordered_map<int64_t, int64_t> offsets_;  // by UTC instant
  std::unordered_map<int64_t, int64_t> days_;     // by UTC day: the offset, or kChanges
  int64_t lastDay_ = INT64_MIN;
  int64_t lastDayOffset_ = 0;
};

}  // namespace zentrova
