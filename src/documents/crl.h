#pragma once
// A certificate revocation list as the viewer shows it.
//
// The header and the list's extensions are formatted once, like every other
// document. A list may hold a million entries, so an entry is a fixed record
// into the list's own bytes (Data) with its local revocation date already
// converted; the text of an entry extension is formatted once per distinct
// encoding (a reason code repeats a million times) and shared.

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/crl.h"
#include "decoding/time_format.h"
#include "documents/document_records.h"

namespace zentrova {

class TCRL {
 public:
  // Takes the list over, its bytes included.
  explicit TCRL(crypto::Crl crl);
  TCRL(const TCRL&) = delete;
  TCRL& operator=(const TCRL&) = delete;

  struct TEntry {
    uint32_t SerialOffset = 0;  // the serial number's bytes in Data, most significant first
    uint32_t SerialLength = 0;
    uint32_t ExtSet = 0;  // its extensions: an index into the shared extension sets
    asn::DateTime RevocationDate = 0;  // local; 0 when the conversion fails
  };

  uint32_t ContentType = 3;
  std::wstring Version;
  std::wstring SignAlgOID;
  std::wstring SignAlgStr;
  std::wstring SignAlgParam;
  std::vector<std::wstring> Issuer;
  std::wstring IssuerStr;
  std::wstring IssuerShort;
  asn::DateTime ThisUpdate = 0;
  asn::DateTime NextUpdate = 0;
  std::vector<TExtProp> Exts;
  std::vector<TEntry> Entries;
  std::wstring SHA1HASH;
  std::wstring MD5HASH;
  std::vector<uint8_t> Data;

  asn::ByteView SerialBytes(const TEntry& entry) const {
    return asn::ByteView(Data).subspan(entry.SerialOffset, entry.SerialLength);
  }
  // FormatHex of the serial number, most significant byte first.
  std::wstring SerialNumber(const TEntry& entry) const;
  // The entry's extensions, in order.
  size_t ExtCount(const TEntry& entry) const { return setStarts_[entry.ExtSet + 1] - setStarts_[entry.ExtSet]; }
  const TExtProp& Ext(const TEntry& entry, size_t index) const {
    return entryExts_[setMembers_[setStarts_[entry.ExtSet] + index]];
  }
  // Distinct entry extensions formatted (for tests and benchmarks).
  size_t DistinctEntryExts() const { return entryExts_.size(); }

 private:
  std::vector<TExtProp> entryExts_;     // one per distinct encoding
  std::vector<uint32_t> setMembers_;    // indexes into entryExts_, set after set
  std::vector<uint32_t> setStarts_{0, 0};  // set i is members [starts[i], starts[i+1]); set 0 is empty
};

}  // namespace zentrova
