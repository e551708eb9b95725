/*
 * Keeps the single PlatformServices object that all decoding code reaches through platform().
 * Until setPlatform installs another, a built-in portable set is used.
 */
#include "decoding/platform_services.h"

#include <atomic>

namespace asn {

namespace {

// Used until a module installs the real services: no names, times stay in UTC,
// 8-bit text as Latin-1. Native tools and tests start from this.
class PortableServices final : public PlatformServices {
 public:
  Text oidName(const std::string&) const override { return {}; }
  Text rdnKey(const std::string&) const override { return {}; }
  std::optional<Text> formatObject(const std::string&, ByteView) const override { return std::nullopt; }
  std::optional<CivilTime> utcToLocal(const CivilTime& utc) const override { return utc; }
  Text decodeAnsi(ByteView bytes) const override { return Text(bytes.begin(), bytes.end()); }
  Text timeSeparator() const override { return u":"; }
  // Folds only ASCII A to Z. When one text is a prefix of the other, the shorter sorts first, so
  // "ab" comes before "abc".
  int compareNoCase(const Text& a, const Text& b) const override {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const char16_t x = lower(a[i]), y = lower(b[i]);
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
};

const PortableServices portableServices;
// The pointer is stored with release and loaded with acquire, so a thread that sees it also sees
// the installed object's construction. Storing nullptr returns to the portable services.
std::atomic<const PlatformServices*> installed{nullptr};

}  // namespace

const PlatformServices& platform() {
  const PlatformServices* services = installed.load(std::memory_order_acquire);
  return services ? *services : portableServices;
}

void setPlatform(const PlatformServices* services) { installed.store(services, std::memory_order_release); }

}  // namespace asn
