#include "platform/windows_platform_services.h"

#include <windows.h>
#include <wincrypt.h>

#include <climits>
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

}  // namespace

asn::Text WindowsPlatformServices::oidName(const std::string& dottedOid) const { return findOidName(dottedOid, 0); }

asn::Text WindowsPlatformServices::rdnKey(const std::string& dottedOid) const {
  return findOidName(dottedOid, CRYPT_RDN_ATTR_OID_GROUP_ID);
}

std::optional<asn::Text> WindowsPlatformServices::formatObject(const std::string& dottedOid, asn::ByteView value) const {
  // Multi-line without the hexadecimal fallback: a type the platform has no
  // formatter for fails, and the program's own decoders take over.
  constexpr DWORD kFlags = CRYPT_FORMAT_STR_MULTI_LINE | CRYPT_FORMAT_STR_NO_HEX;
  if (dottedOid.empty() || value.size() > ULONG_MAX) return std::nullopt;
  DWORD bytes = 0;
  if (!CryptFormatObject(X509_ASN_ENCODING, 0, kFlags, nullptr, dottedOid.c_str(), value.data(),
                         static_cast<DWORD>(value.size()), nullptr, &bytes)) {
    return std::nullopt;
  }
  std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
  if (!CryptFormatObject(X509_ASN_ENCODING, 0, kFlags, nullptr, dottedOid.c_str(), value.data(),
                         static_cast<DWORD>(value.size()), buffer.data(), &bytes)) {
    return asn::Text();
  }
  buffer.back() = L'\0';
  return fromWide(buffer.data());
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
