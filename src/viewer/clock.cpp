/*
 * NowLocal returns the time set by SetNowForTesting when there is one, otherwise the system's
 * local time; the override is a plain static with no lock.
 */
#include "viewer/clock.h"

#include <windows.h>

namespace zentrova {

namespace {

std::optional<asn::DateTime>& fixedNow() {
  static std::optional<asn::DateTime> now;
  return now;
}

}  // namespace

asn::DateTime NowLocal() {
  if (fixedNow()) return *fixedNow();
  SYSTEMTIME local{};
  GetLocalTime(&local);
  const asn::CivilTime time{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
                            local.wMilliseconds};
  // A local time that ToDateTime rejects yields 0.
  return asn::ToDateTime(time).value_or(0);
}

void SetNowForTesting(std::optional<asn::DateTime> now) { fixedNow() = now; }

}  // namespace zentrova
