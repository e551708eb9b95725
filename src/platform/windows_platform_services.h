#pragma once
// The decoding core's platform services with the real Windows calls: the
// CryptoAPI OID table and formatter, the time zone, the ANSI code page and the
// user's locale.

#include "decoding/platform_services.h"

namespace platform {

class WindowsPlatformServices final : public asn::PlatformServices {
 public:
  asn::Text oidName(const std::string& dottedOid) const override;
  asn::Text rdnKey(const std::string& dottedOid) const override;
  std::optional<asn::Text> formatObject(const std::string& dottedOid, asn::ByteView value) const override;
  std::optional<asn::CivilTime> utcToLocal(const asn::CivilTime& utc) const override;
  asn::Text decodeAnsi(asn::ByteView bytes) const override;
  asn::Text timeSeparator() const override;
  int compareNoCase(const asn::Text& a, const asn::Text& b) const override;
};

// Installs the Windows services for the whole module; called once at load,
// before any document is built.
void InstallWindowsPlatformServices();

}  // namespace platform
