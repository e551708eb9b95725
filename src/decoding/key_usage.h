#pragma once
// Key usage bits as the platform's formatter writes them: the names of the
// bits set, then the bytes in hex ("Digital Signature, Key Encipherment (a0)").

#include <vector>

#include "decoding/platform_services.h"

namespace asn {

struct KeyUsageText {
  Text text;
  std::vector<Text> names;  // of the bits set
};

// DerError when the value is no BIT STRING.
KeyUsageText FormatKeyUsage(ByteView value);

}  // namespace asn
