/*
 * Converts UTC instants in milliseconds to local civil times with few platform calls. local first
 * takes the UTC day's cached offset. When that day has a change, it uses the offset at the start
 * of the instant's quarter hour instead. It then splits the shifted time into a cached calendar
 * date and the time of day. offsetAt memoizes each platform answer by instant, while dayOffset and
 * calendarDay are direct-mapped tables whose slots are overwritten when another day lands on them.
 */
#include "documents/local_dates.h"

namespace zentrova {

namespace {

constexpr int64_t kDay = 86400000;
constexpr int64_t kSlot = 15 * 60 * 1000;

// Rounds toward minus infinity, so instants before the epoch fall in the previous day:
// floorDiv(-1, kDay) is (-1 - 86400000 + 1) / 86400000 = -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : (a - b + 1) / b; }

// A negative day wraps when cast to unsigned; as 8192 divides 2^64, day -1 lands in slot 8191,
// next to day 0 in slot 0.
size_t tableIndex(int64_t day, size_t size) { return static_cast<size_t>(static_cast<uint64_t>(day) % size); }

}  // namespace

std::optional<asn::CivilTime> LocalDates::local(crypto::PackedTime utc) {
  int64_t offset = dayOffset(floorDiv(utc, kDay));
  // Rounding down to the quarter hour lets every instant of one slot share one memoized offset.
  if (offset == kChanges) offset = offsetAt(floorDiv(utc, kSlot) * kSlot);
  if (offset == kUnconvertible) return std::nullopt;
  const int64_t time = utc + offset;
  const int64_t day = floorDiv(time, kDay);
  const CalendarDay& date = calendarDay(day);
  const int64_t ms = time - day * kDay;
  const asn::CivilTime local{date.year,
                             date.month,
                             date.dayOfMonth,
                             static_cast<int>(ms / 3600000),
                             static_cast<int>(ms / 60000 % 60),
                             static_cast<int>(ms / 1000 % 60),
                             static_cast<int>(ms % 1000)};
  // A shifted time that fails the calendar check is answered like one the platform cannot convert.
  if (!asn::IsValidCivilTime(local)) return std::nullopt;
  return local;
}

asn::DateTime LocalDates::convert(crypto::PackedTime utc) {
  const std::optional<asn::CivilTime> time = local(utc);
  return time ? asn::ToDateTime(*time).value_or(0) : 0;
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
  if (days_.empty()) days_.resize(kDays);
  DayOffset& slot = days_[tableIndex(day, kDays)];
  // A slot holding another day is replaced; the new day keeps one offset only when its start and
  // end agree.
  if (slot.day != day) {
    const int64_t start = offsetAt(day * kDay);
    const int64_t end = offsetAt((day + 1) * kDay);
    slot = {day, start == end ? start : kChanges};
  }
  return slot.offset;
}

const LocalDates::CalendarDay& LocalDates::calendarDay(int64_t day) {
  if (calendar_.empty()) calendar_.resize(kDays);
  CalendarDay& slot = calendar_[tableIndex(day, kDays)];
  if (slot.day != day) {
    const asn::CivilTime midnight = crypto::unpackTime(day * kDay);
    slot = {day, midnight.year, midnight.month, midnight.day};
  }
  return slot;
}

}  // namespace zentrova
