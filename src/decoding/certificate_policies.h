#pragma once
// Certificate policies in the layout of the platform's multi-line formatter:
// "[1]Certificate Policy:", the identifier, and each qualifier below it.

#include "decoding/platform_services.h"

namespace asn {

Text FormatCertificatePolicies(ByteView value);

}  // namespace asn
