#pragma once
// Certificate and application policies in the layout of the platform's
// multi-line formatter: "[1]Certificate Policy:", the identifier, and each
// qualifier below it.

#include "decoding/platform_services.h"

namespace asn {

Text FormatCertificatePolicies(ByteView value);
// The purposes an enterprise CA allows, as policies: "[1]Application Certificate Policy:".
Text FormatApplicationPolicies(ByteView value);

}  // namespace asn
