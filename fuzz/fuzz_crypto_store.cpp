// The serialized store reader and the single-item reader, then the items found.
#include <cstddef>
#include <cstdint>

#include "crypto/certificate.h"
#include "crypto/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const asn::ByteView bytes(data, size);
  try {
    const crypto::SerializedStore store = crypto::parseSerializedStore(bytes);
    for (const crypto::StoreItem& item : store.certificates) {
      try {
        (void)crypto::parseCertificate(item.der);
      } catch (const asn::DerError&) {
      }
    }
    // What is read must write back and read again the same.
    const crypto::SerializedStore again = crypto::parseSerializedStore(crypto::writeSerializedStore(store));
    if (again.certificates.size() != store.certificates.size() || again.crls.size() != store.crls.size()) __builtin_trap();
  } catch (const asn::DerError&) {
  }
  try {
    (void)crypto::parseSerializedItem(bytes);
  } catch (const asn::DerError&) {
  }
  return 0;
}
