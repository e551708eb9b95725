#pragma once
// Decimal digits of a non-negative integer of any size, in time close to
// linear: an INTEGER in a crafted file may be megabytes long, and the digit
// string arithmetic of decimal.h is quadratic.

#include <string>

#include "decoding/der_reader.h"

namespace asn {

// Big-endian unsigned bytes to decimal digits without leading zeros ("0" for
// zero or no bytes).
std::string BinaryToDecimal(ByteView bigEndian);

}  // namespace asn
