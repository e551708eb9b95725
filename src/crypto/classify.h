#pragma once
// What a file holds and how it is encoded, with the meaning of the platform's
// object query: content types 1-13 and format types 1-3.
//
// Binary input is tried first, then ASCII hex after the "{ASN}" prefix, then
// Base64 (with or without PEM armour; only the first block counts here, the
// loader splits PEM files itself), then plain hex, then a hex dump with an
// offset column. A text form counts only when its decoded bytes are a whole
// object of a known type, so a binary file is never taken for text and Base64
// (which never starts a DER object with hexadecimal digits only) never for hex.

#include <optional>

#include "crypto/store.h"

namespace crypto {

enum class ContentType : uint32_t {
  Certificate = 1,
  Ctl = 2,
  Crl = 3,
  SerializedStore = 4,
  SerializedCertificate = 5,
  SerializedCtl = 6,
  SerializedCrl = 7,
  Pkcs7Signed = 8,
  Pkcs7Unsigned = 9,
  Pkcs7SignedEmbedded = 10,
  Pkcs10 = 11,
  Pfx = 12,
  CertificatePair = 13,
};

enum class FormatType : uint32_t { Binary = 1, Base64 = 2, AsciiHex = 3 };

struct Classification {
  ContentType contentType;
  FormatType formatType;
  // The object's bytes after the text decoding: the DER of a certificate, CRL,
  // request or PFX; the whole ContentInfo of a message or trust list (for an
  // executable, its embedded signature); the element run of a serialized store
  // or item.
  Bytes object;
};

// nullopt when the bytes are none of the known objects in any encoding.
std::optional<Classification> classify(ByteView file);

// The content type of already decoded bytes.
std::optional<ContentType> classifyBinary(ByteView bytes);

// The certificates of a classified object, in its order, with friendly names
// where a store carries them: a certificate, a serialized store or item, a
// certificate pair, or any message or trust list (its carried certificates).
std::vector<StoreItem> certificatesOf(const Classification& object);
// The CRLs: a CRL, a serialized store or item, a message or trust list.
std::vector<StoreItem> crlsOf(const Classification& object);

}  // namespace crypto
