#pragma once

#include "decoding/platform_services.h"

namespace asn {

// Two upper-case digits per byte, one blank between bytes. Reversed reads the
// buffer from its last byte: the platform keeps serial numbers least
// significant byte first, and they are shown most significant first.
Text FormatHex(ByteView bytes, bool reversed = false);

}  // namespace asn
