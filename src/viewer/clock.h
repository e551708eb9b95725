#pragma once
// The local date and time for the checks that compare with "now"; tests set it.

#include <optional>

#include "decoding/time_format.h"

namespace zentrova {

asn::DateTime NowLocal();
// A fixed "now" for tests; nullopt returns to the real clock.
void SetNowForTesting(std::optional<asn::DateTime> now);

}  // namespace zentrova
