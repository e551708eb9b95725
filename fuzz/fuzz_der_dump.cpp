// DumpDer and FormatAttributeValue over every decoder: the first byte chooses
// the OID, the rest is the value.
#include <cstddef>
#include <cstdint>

#include "decoding/attribute_value.h"
#include "decoding/der_dump.h"
#include "fuzz_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kOids[] = {
      asn::kOidRequestClientInfo, asn::kOidEnrollmentCsp, asn::kOidCatalogNameValue,
      "2.5.29.19",   // the platform formats it
      "1.2.3.4",     // the generic dump
  };
  fuzzing::installFuzzPlatform();
  if (size == 0) return 0;
  const asn::ByteView value(data + 1, size - 1);
  bool isHex = false;
  (void)asn::FormatAttributeValue(kOids[data[0] % (sizeof kOids / sizeof kOids[0])], value, isHex);
  (void)asn::DumpDer(value, isHex);
  return 0;
}
