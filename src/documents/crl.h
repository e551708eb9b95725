#pragma once
// A certificate revocation list as the viewer shows it.
//
// The header and the list's extensions are formatted once, like every other
// document. A list may hold a million entries: every entry is decoded and
// checked when the list is parsed, and kept as the parser's record of where it
// stands in the list's own bytes (Data) and when it was revoked. Its texts are made only when they are shown or
// exported: the local revocation date, the serial number in hex and the
// extensions, whose texts are kept per distinct encoding while they are asked
// for (a reason code repeats a million times).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crypto/crl.h"
#include "decoding/time_format.h"
#include "documents/document_records.h"
#include "documents/list_thumbprints.h"
#include "documents/local_dates.h"

namespace zentrova {

class TCRL {
 public:
  // Takes the list over, its bytes included.
  explicit TCRL(crypto::Crl crl);
  TCRL(const TCRL&) = delete;
  TCRL& operator=(const TCRL&) = delete;

  // Where the entry stands in Data and its UTC revocation time (8 bytes an entry).
  using TEntry = crypto::CrlEntry;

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
  SharedBytes Data;  // the list's complete DER encoding
  ListThumbprints Thumbprints;

  asn::ByteView SerialBytes(const TEntry& entry) const { return crypto::crlEntrySerialNumber(bytes_, entry); }
  // FormatHex of the serial number, most significant byte first.
  std::wstring SerialNumber(const TEntry& entry) const;
  // The revocation date in local time; 0 when the conversion fails.
  asn::DateTime RevocationDate(const TEntry& entry) const {
    return dates_.convert(crypto::revocationDate(bytes_, entry));
  }
  // The same as calendar fields (those of the date-time 0 when the conversion
  // fails), for the texts of a million entries.
  asn::CivilTime RevocationTime(const TEntry& entry) const;
  bool HasExts(const TEntry& entry) const { return !crypto::crlEntryParts(bytes_, entry).extensions.empty(); }
  size_t ExtCount(const TEntry& entry) const;
  // The entry's extension at index (below ExtCount), formatted as every
  // document formats extensions. The reference is good until the next call.
  const TExtProp& Ext(const TEntry& entry, size_t index) const;

 private:
  asn::ByteView bytes_;
  // Texts made for the window and the exports, all on the window's thread.
  mutable LocalDates dates_;
  mutable std::unordered_map<std::string_view, TExtProp> extTexts_;  // by the Extension's encoding in Data
};

}  // namespace zentrova
