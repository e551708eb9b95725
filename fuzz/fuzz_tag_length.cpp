// ReadTagLength, IsEncapsulated and DecodeOID at every position of the input.
#include <cstddef>
#include <cstdint>

#include "decoding/tag_length.h"

// Every start offset is tried, so headers read out of the middle of other elements are exercised
// too; a DerError from any step just moves on to the next position.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const asn::ByteView bytes(data, size);
  for (size_t position = 0; position < size; ++position) {
    try {
      const asn::TagLength element = asn::ReadTagLength(bytes, position);
      // The content view is cut from the header's own offset and length, so the checks below see
      // only that element's bytes.
      const asn::ByteView content = bytes.subspan(element.content, element.length);
      (void)asn::IsEncapsulated(element.tag, content);
      if (element.tag == asn::kTagOid) (void)asn::DecodeOID(content);
    } catch (const asn::DerError&) {
    }
  }
  return 0;
}
