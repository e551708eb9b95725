#include "platform/windows_platform_services.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace platform {

namespace {

const wchar_t* wide(const asn::Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

asn::Text fromWide(const wchar_t* text) {
  return text ? asn::Text(reinterpret_cast<const char16_t*>(text)) : asn::Text();
}

asn::Text findOidName(const std::string& dottedOid, DWORD group) {
  if (dottedOid.empty()) return {};
  PCCRYPT_OID_INFO info = CryptFindOIDInfo(CRYPT_OID_INFO_OID_KEY, const_cast<char*>(dottedOid.c_str()), group);
  return info ? fromWide(info->pwszName) : asn::Text();
}

// The OID table and the registered formatters do not change while the host
// runs, and each look-up is costly: the formatter is found through the
// registry on every call (a millisecond and more under Wine), and a file such
// as a CA bundle asks for the same few OIDs and the same common values
// (constraints, key usages) hundreds of times. Answers are kept up to a bound
// (formatted texts: about a thousand of at most a kilobyte's value each).
template <typename Key, typename Value, size_t kMaxEntries>
class LookupCache {
 public:
  template <typename Make>
  Value get(const Key& key, Make make) {
    {
      const std::lock_guard<std::mutex> guard(lock_);
      const auto found = entries_.find(key);
      if (found != entries_.end()) return found->second;
    }
    Value value = make();
    const std::lock_guard<std::mutex> guard(lock_);
    if (entries_.size() < kMaxEntries) entries_.emplace(key, value);
    return value;
  }

 private:
  std::mutex lock_;
  std::map<Key, Value> entries_;
};

// Formatter answers are kept for values up to this size only.
constexpr size_t kLargestCachedValue = 1024;

// The types for which the platform has no formatter at all: a catalog names
// thousands of distinct values of one such type, and asking for each costs the
// registry look-up again. At most this many types are remembered.
class TypesWithoutFormatter {
 public:
  bool contains(const std::string& dottedOid) {
    const std::lock_guard<std::mutex> guard(lock_);
    return types_.count(dottedOid) != 0;
  }
  void add(const std::string& dottedOid) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (types_.size() < 256) types_.insert(dottedOid);
  }

 private:
  std::mutex lock_;
  std::set<std::string> types_;
};

TypesWithoutFormatter& typesWithoutFormatter() {
  static TypesWithoutFormatter types;
  return types;
}

std::optional<asn::Text> callFormatter(const std::string& dottedOid, asn::ByteView value) {
  // Multi-line without the hexadecimal fallback: a type the platform has no
  // formatter for fails, and the program's own decoders take over.
  constexpr DWORD kFlags = CRYPT_FORMAT_STR_MULTI_LINE | CRYPT_FORMAT_STR_NO_HEX;
  // One call with a buffer that holds most texts; the size query only when
  // it does not.
  std::vector<wchar_t> buffer(2048, L'\0');
  DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (!CryptFormatObject(X509_ASN_ENCODING, 0, kFlags, nullptr, dottedOid.c_str(), value.data(),
                         static_cast<DWORD>(value.size()), buffer.data(), &bytes)) {
    const DWORD error = GetLastError();
    // The formatter look-up found none for the type (a formatter that exists
    // and refuses a value reports its own error): none will be found later.
    if (error == ERROR_FILE_NOT_FOUND) typesWithoutFormatter().add(dottedOid);
    if (error != ERROR_MORE_DATA) return std::nullopt;
    bytes = 0;
    if (!CryptFormatObject(X509_ASN_ENCODING, 0, kFlags, nullptr, dottedOid.c_str(), value.data(),
                           static_cast<DWORD>(value.size()), nullptr, &bytes)) {
      return std::nullopt;
    }
    buffer.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!CryptFormatObject(X509_ASN_ENCODING, 0, kFlags, nullptr, dottedOid.c_str(), value.data(),
                           static_cast<DWORD>(value.size()), buffer.data(), &bytes)) {
      return std::nullopt;
    }
  }
  const size_t written = std::min<size_t>(bytes / sizeof(wchar_t), buffer.size() - 1);
  buffer[written] = L'\0';
  return fromWide(buffer.data());
}

}  // namespace

asn::Text WindowsPlatformServices::oidName(const std::string& dottedOid) const {
  static LookupCache<std::string, asn::Text, 4096> cache;
  return cache.get(dottedOid, [&] { return findOidName(dottedOid, 0); });
}

asn::Text WindowsPlatformServices::rdnKey(const std::string& dottedOid) const {
  static LookupCache<std::string, asn::Text, 4096> cache;
  return cache.get(dottedOid, [&] { return findOidName(dottedOid, CRYPT_RDN_ATTR_OID_GROUP_ID); });
}

std::optional<asn::Text> WindowsPlatformServices::formatObject(const std::string& dottedOid, asn::ByteView value) const {
  if (dottedOid.empty() || value.size() > ULONG_MAX || typesWithoutFormatter().contains(dottedOid)) return std::nullopt;
  if (value.size() > kLargestCachedValue) return callFormatter(dottedOid, value);
  static LookupCache<std::pair<std::string, std::vector<uint8_t>>, std::optional<asn::Text>, 1024> cache;
  return cache.get({dottedOid, std::vector<uint8_t>(value.begin(), value.end())},
                   [&] { return callFormatter(dottedOid, value); });
}

std::optional<asn::CivilTime> WindowsPlatformServices::utcToLocal(const asn::CivilTime& utc) const {
  SYSTEMTIME system{};
  system.wYear = static_cast<WORD>(utc.year);
  system.wMonth = static_cast<WORD>(utc.month);
  system.wDay = static_cast<WORD>(utc.day);
  system.wHour = static_cast<WORD>(utc.hour);
  system.wMinute = static_cast<WORD>(utc.minute);
  system.wSecond = static_cast<WORD>(utc.second);
  system.wMilliseconds = static_cast<WORD>(utc.millisecond);
  // With no zone given the current one is used, and its daylight-saving rule
  // for that date applies.
  SYSTEMTIME local{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &system, &local)) return std::nullopt;
  return asn::CivilTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

asn::Text WindowsPlatformServices::decodeAnsi(asn::ByteView bytes) const {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const char* source = reinterpret_cast<const char*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  const int count = MultiByteToWideChar(CP_ACP, 0, source, size, nullptr, 0);
  if (count <= 0) return {};
  asn::Text text(static_cast<size_t>(count), u'\0');
  MultiByteToWideChar(CP_ACP, 0, source, size, reinterpret_cast<wchar_t*>(text.data()), count);
  return text;
}

asn::Text WindowsPlatformServices::timeSeparator() const {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 8) <= 1) return u":";
  return fromWide(separator);
}

int WindowsPlatformServices::compareNoCase(const asn::Text& a, const asn::Text& b) const {
  if (a.size() > INT_MAX || b.size() > INT_MAX) return a < b ? -1 : (a == b ? 0 : 1);
  const int result = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wide(a), static_cast<int>(a.size()), wide(b),
                                    static_cast<int>(b.size()));
  if (result == 0) return a < b ? -1 : (a == b ? 0 : 1);  // the call failed: code-unit order
  return result - CSTR_EQUAL;
}

void InstallWindowsPlatformServices() {
  static const WindowsPlatformServices services;
  asn::setPlatform(&services);
}

}  // namespace platform
