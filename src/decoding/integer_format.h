#pragma once

#include "decoding/platform_services.h"

namespace asn {

// Decimal text of an INTEGER's content (big-endian two's complement, any
// length); "0" for no bytes.
Text FormatInteger(ByteView bigEndian);
// The same for the platform's little-endian integer blobs; empty text for no
// bytes.
Text FormatLittleEndianInteger(ByteView littleEndian);
// "True" for any byte but 0.
Text FormatBoolean(uint8_t byte);

}  // namespace asn
