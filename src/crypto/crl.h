#pragma once
// An X.509 certificate revocation list.
//
// Real lists reach tens of megabytes and a million entries, so an entry is not
// copied out: it is where the entry stands in the list's own bytes, with its
// revocation time already decoded. Every entry is checked when the list is
// parsed, so reading an entry's parts later cannot fail.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

// Milliseconds since 1970-01-01 00:00 UTC: eight bytes where a CivilTime takes 28.
using PackedTime = int64_t;
PackedTime packTime(const CivilTime& time);
CivilTime unpackTime(PackedTime time);

// An entry's revocation time when it does not fit CrlEntry::revocationSeconds
// (milliseconds, or a year outside 1950..2085): it is read again from the entry.
inline constexpr uint32_t kRevocationTimeInEntry = 0xFFFFFFFF;

// Eight bytes an entry: the serial number and the extensions are read again
// from the entry's bytes when asked for.
struct CrlEntry {
  uint32_t offset = 0;  // the entry's SEQUENCE in Crl::der
  uint32_t revocationSeconds = 0;  // since 1950-01-01 00:00 UTC, or kRevocationTimeInEntry
};
static_assert(sizeof(CrlEntry) == 8, "an entry record stays small: there may be millions");

// An entry's parts as they stand in the list's bytes.
struct CrlEntryParts {
  ByteView serialNumber;    // the INTEGER's content, most significant byte first
  ByteView revocationTime;  // the whole UTCTime or GeneralizedTime element
  ByteView extensions;      // the content of the entry's Extensions SEQUENCE; empty when none
};

// Of an entry of the list whose bytes are der (Crl::der, or a view of them).
CrlEntryParts crlEntryParts(ByteView der, const CrlEntry& entry);
// The serial number alone, for sorting and searching a million of them.
ByteView crlEntrySerialNumber(ByteView der, const CrlEntry& entry);
PackedTime revocationDate(ByteView der, const CrlEntry& entry);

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

  ByteView serialNumber(const CrlEntry& entry) const { return crlEntrySerialNumber(der, entry); }
  ByteView extensionsContent(const CrlEntry& entry) const { return crlEntryParts(der, entry).extensions; }
  PackedTime revocationDate(const CrlEntry& entry) const { return crypto::revocationDate(der, entry); }
  // The entry's extensions, in order.
  std::vector<ExtensionView> entryExtensions(const CrlEntry& entry) const;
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
