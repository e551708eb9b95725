#pragma once
// BER made readable for the DER reader: some encoders write certificates with
// indefinite lengths (and split OCTET STRINGs), which the platform accepts.

#include "decoding/der_reader.h"

namespace asn {

// The element that fills the bytes, read as BER, encoded again with definite
// lengths of the shortest form and every constructed OCTET STRING joined into a
// primitive one; other values keep their bytes, so DER comes back unchanged.
// DerError when the bytes are not one BER element.
Bytes DefiniteLengthCopy(ByteView ber);

}  // namespace asn
