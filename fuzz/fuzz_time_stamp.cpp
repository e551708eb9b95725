// DecodeTimeStampToken with both name encodings.
#include <cstddef>
#include <cstdint>

#include "decoding/time_stamp_token.h"
#include "fuzz_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The decode results are discarded: only crashes and sanitizer reports matter here.
  fuzzing::installFuzzPlatform();
  const asn::ByteView token(data, size);
  (void)asn::DecodeTimeStampToken(token, asn::NameEncoding::Utf8);
  (void)asn::DecodeTimeStampToken(token, asn::NameEncoding::Ansi);
  return 0;
}
