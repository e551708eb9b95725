#pragma once
// The platform the fuzz targets run on: a few names and keys, a formatter that
// knows one OID, and a zone an hour east of UTC, so that every branch of the
// decoders has something to do.

#include <map>

#include "decoding/platform_services.h"

namespace fuzzing {

class FuzzPlatform final : public asn::PlatformServices {
 public:
  asn::Text oidName(const std::string& oid) const override {
    return oid == "1.2.840.113549.1.1.1" ? asn::Text(u"RSA") : asn::Text();
  }
  asn::Text rdnKey(const std::string& oid) const override {
    static const std::map<std::string, asn::Text> keys = {{"2.5.4.3", u"CN"}, {"2.5.4.10", u"O"}, {"2.5.4.6", u"C"}};
    const auto found = keys.find(oid);
    return found == keys.end() ? asn::Text() : found->second;
  }
  std::optional<asn::Text> formatObject(const std::string& oid, asn::ByteView) const override {
    if (oid == "2.5.29.19") return asn::Text(u"Subject Type=CA\r\n");
    return std::nullopt;
  }
  std::optional<asn::CivilTime> utcToLocal(const asn::CivilTime& utc) const override {
    asn::CivilTime local = utc;
    if (++local.hour == 24) return std::nullopt;
    return local;
  }
  asn::Text decodeAnsi(asn::ByteView bytes) const override { return asn::Text(bytes.begin(), bytes.end()); }
  asn::Text timeSeparator() const override { return u":"; }
  int compareNoCase(const asn::Text& a, const asn::Text& b) const override { return a.compare(b); }
};

inline void installFuzzPlatform() {
  static const FuzzPlatform services;
  asn::setPlatform(&services);
}

}  // namespace fuzzing
