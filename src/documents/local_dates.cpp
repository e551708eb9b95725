#include "documents/local_dates.h"

namespace zentrova {

namespace {

constexpr int64_t kDay = 86400000;
constexpr int64_t kSlot = 15 * 60 * 1000;

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : (a - b + 1) / b; }

}  // namespace

asn::DateTime LocalDates::convert(crypto::PackedTime utc) {
  const int64_t day = floorDiv(utc, kDay);
  int64_t offset = dayOffset(day);
  if (offset == kChanges) offset = offsetAt(floorDiv(utc, kSlot) * kSlot);
  if (offset == kUnconvertible) return 0;
  return asn::ToDateTime(crypto::unpackTime(utc + offset)).value_or(0);
}

int64_t LocalDates::offsetAt(crypto::PackedTime utc) {
  auto found = offsets_.find(utc);
  if (found != offsets_.end()) return found->second;
  int64_t offset = kUnconvertible;
  if (const auto local = asn::UtcToLocal(crypto::unpackTime(utc))) offset = crypto::packTime(*local) - utc;
  offsets_.emplace(utc, offset);
  return offset;
}

int64_t LocalDates::dayOffset(int64_t day) {
  if (day == lastDay_) return lastDayOffset_;
  auto found = days_.find(day);
  if (found == days_.end()) {
    const int64_t start = offsetAt(day * kDay);
    const int64_t end = offsetAt((day + 1) * kDay);
    found = days_.emplace(day, start == end ? start : kChanges).first;
  }
  lastDay_ = day;
  lastDayOffset_ = found->second;
  return lastDayOffset_;
}

}  // namespace zentrova
