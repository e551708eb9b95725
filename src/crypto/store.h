#pragma once
// Serialized certificate stores: the property-element format that the platform's
// store saving writes. A store starts with an 8-byte header (version 0 and the
// magic "CERT"), then elements {property id, encoding type, length, bytes}, all
// 32-bit little-endian. Property elements belong to the next certificate, CRL or
// CTL element; an element with id 0 ends the store.
//
// A serialized single certificate, CRL or CTL is the same element run without
// the header, ending at its one context element.

#include <optional>
#include <string>

#include "crypto/x509_common.h"

namespace crypto {

inline constexpr uint32_t kStoreMagic = 0x54524543;  // "CERT"
inline constexpr uint32_t kPropFriendlyName = 11;
inline constexpr uint32_t kElementCertificate = 32;
inline constexpr uint32_t kElementCrl = 33;
inline constexpr uint32_t kElementCtl = 34;

struct StoreItem {
  Bytes der;
  std::u16string friendlyName;  // empty when the item has none
};

struct SerializedStore {
  std::vector<StoreItem> certificates, crls, ctls;
};

// A whole serialized store; FormatError when it is not one.
SerializedStore parseSerializedStore(ByteView bytes);

enum class SerializedKind { Certificate, Crl, Ctl };
struct SerializedItem {
  SerializedKind kind;
  StoreItem item;
};
// A serialized single certificate, CRL or CTL.
SerializedItem parseSerializedItem(ByteView bytes);

// Writes a store (for tests and for saving): header, friendly names, items, end.
Bytes writeSerializedStore(const SerializedStore& store);

}  // namespace crypto
