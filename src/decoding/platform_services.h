#pragma once
// What the portable decoding core needs from the operating system, as one small
// interface. The modules install the Windows implementation (src/platform) at
// load; native tests and fuzzers install fakes. Nothing here includes a Windows
// header.

#include <optional>
#include <string>

#include "decoding/der_reader.h"

namespace asn {

// Strings shown to the user are UTF-16 throughout.
using Text = std::u16string;

struct CivilTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // The name the platform's OID table gives a dotted OID in any group; empty
  // when it has none.
  virtual Text oidName(const std::string& dottedOid) const = 0;
  // The key the platform writes for an attribute type in a distinguished name
  // ("CN", "SERIALNUMBER"); empty when it has none.
  virtual Text rdnKey(const std::string& dottedOid) const = 0;
  // The platform formatter's multi-line text for a value of the structure type
  // named by the OID, without hexadecimal fallback; nullopt when it has none.
  virtual std::optional<Text> formatObject(const std::string& dottedOid, ByteView value) const = 0;
  // UTC to local time with the zone's daylight-saving rule for that date;
  // nullopt for a date the platform rejects.
  virtual std::optional<CivilTime> utcToLocal(const CivilTime& utc) const = 0;
  // Bytes in the system's 8-bit code page.
  virtual Text decodeAnsi(ByteView bytes) const = 0;
  // The user's locale time separator (":" in most locales).
  virtual Text timeSeparator() const = 0;
  // Case-insensitive comparison by the user's locale collation: <0, 0, >0.
  virtual int compareNoCase(const Text& a, const Text& b) const = 0;
};

// The services in force; a module installs its own before any document is built.
const PlatformServices& platform();
void setPlatform(const PlatformServices* services);

}  // namespace asn
