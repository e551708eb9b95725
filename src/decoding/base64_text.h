#pragma once

#include <string>

#include "decoding/der_reader.h"

namespace asn {

// Standard Base64 on one line, with "=" padding.
std::string Base64Text(ByteView data);

}  // namespace asn
