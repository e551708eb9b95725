#pragma once
// An X.509 certificate revocation list.
//
// Real lists reach tens of megabytes and a million entries, so an entry is not
// copied out: it is a fixed record of positions in the list's own bytes, with
// its revocation time already decoded. Every entry is checked when the list is
// parsed, so reading a record later cannot fail.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

// Milliseconds since 1970-01-01 00:00 UTC: eight bytes where a CivilTime takes 28.
using PackedTime = int64_t;
PackedTime packTime(const CivilTime& time);
CivilTime unpackTime(PackedTime time);

struct CrlEntry {
  uint32_t serialOffset = 0;  // the INTEGER's content (most significant first) in Crl::der
  uint32_t serialLength = 0;
  uint32_t extensionsOffset = 0;  // the content of the entry's Extensions SEQUENCE
  uint32_t extensionsLength = 0;  // 0: no extensions
  PackedTime revocationDate = 0;  // UTC
};
static_assert(sizeof(CrlEntry) == 24, "an entry record stays small: there may be millions");

// One extension as it stands in the bytes; nothing is copied.
struct ExtensionView {
  ByteView oid;  // the OBJECT IDENTIFIER's content, checked well-formed
  bool critical = false;
  ByteView value;  // content of the extnValue OCTET STRING
  ByteView whole;  // the whole Extension element
};

struct Crl {
  Bytes der;
  std::optional<uint64_t> version;  // the raw field; 0 when absent (v1); nullopt when unreadable
  AlgorithmIdentifier signatureAlgorithm;
  Bytes issuer;  // DER of the Name
  CivilTime thisUpdate;
  std::optional<CivilTime> nextUpdate;
  std::vector<CrlEntry> entries;
  std::vector<Extension> extensions;
  Bytes signature;

  ByteView serialNumber(const CrlEntry& entry) const { return view(entry.serialOffset, entry.serialLength); }
  ByteView extensionsContent(const CrlEntry& entry) const {
    return view(entry.extensionsOffset, entry.extensionsLength);
  }
  // The entry's extensions, in order.
  std::vector<ExtensionView> entryExtensions(const CrlEntry& entry) const;

 private:
  ByteView view(uint32_t offset, uint32_t length) const { return ByteView(der).subspan(offset, length); }
};

Crl parseCrl(ByteView der);
// Takes the bytes over instead of copying them: a large list is held once.
// The bytes must be exactly one CRL; when they are not, they stay where they
// were.
Crl parseCrl(Bytes&& der);

// The extensions in the content of an Extensions SEQUENCE; FormatError when
// one is malformed.
std::vector<ExtensionView> readExtensionViews(ByteView content);

}  // namespace crypto
