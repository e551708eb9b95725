// The name build: all four forms of an encoded Name, and SplitRDN of each line.
#include <cstddef>
#include <cstdint>

#include "decoding/names.h"
#include "fuzz_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::installFuzzPlatform();
  const asn::ByteView name(data, size);
  for (bool isSubject : {false, true}) {
    const asn::NameForms forms = asn::BuildNameForms(name, isSubject);
    for (const asn::Text& line : forms.list) (void)asn::SplitRDN(line);
  }
  (void)asn::SignerIssuerString(name);
  return 0;
}
