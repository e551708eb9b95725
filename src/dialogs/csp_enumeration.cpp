// The installed providers and the platform's OID table, read through CryptoAPI.

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "dialogs/csp_report.h"
#include "platform/crypt_handles.h"

namespace dialogs {

namespace {

// PROV_ENUMALGS_EX as the platform lays it out (88 bytes).
struct EnumAlgsEx {
  ALG_ID aiAlgid;
  DWORD dwDefaultLen, dwMinLen, dwMaxLen, dwProtocols;
  DWORD dwNameLen;
  CHAR szName[20];
  DWORD dwLongNameLen;
  CHAR szLongName[40];
};
// 4 + 4*4 + 4 + 20 + 4 + 40 = 88: any padding would misread what PP_ENUMALGS_EX writes.
static_assert(sizeof(EnumAlgsEx) == 88);

std::wstring fromAnsi(const char* text, size_t limit) {
  // The limit keeps the scan inside fixed arrays that may lack a terminating zero.
  const size_t length = strnlen(text, limit);
  // Empty input returns early: a zero count would make MultiByteToWideChar fail.
  if (!length) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), out.data(), n);
  return out;
}

// The first call only asks for the size, and size 0 counts as no value. The buffer is at least 4
// bytes, and only min(size, 4) bytes are copied, so a shorter value is zero-extended.
std::optional<DWORD> providerDword(HCRYPTPROV provider, DWORD param) {
  DWORD size = 0;
  if (!CryptGetProvParam(provider, param, nullptr, &size, 0) || size == 0) return std::nullopt;
  std::vector<BYTE> value(std::max<DWORD>(size, sizeof(DWORD)));
  if (!CryptGetProvParam(provider, param, value.data(), &size, 0)) return std::nullopt;
  DWORD result = 0;
  memcpy(&result, value.data(), std::min<size_t>(size, sizeof result));
  return result;
}

// Taken from advapi32 by name: mingw-w64's crypt32 import library also lists
// it, and a link that picks that one fails at run time.
using GetDefaultProviderFn = BOOL(WINAPI*)(DWORD, DWORD*, DWORD, LPWSTR, DWORD*);
GetDefaultProviderFn getDefaultProvider() {
  static const GetDefaultProviderFn function = [] {
    // GetModuleHandleW does not load anything. When advapi32 is absent or lacks the export, the
    // result is null and every default counts as unknown.
    HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
    return advapi ? reinterpret_cast<GetDefaultProviderFn>(
                        reinterpret_cast<void*>(GetProcAddress(advapi, "CryptGetDefaultProviderW")))
                  : nullptr;
  }();
  return function;
}

std::optional<std::wstring> defaultProvider(DWORD type, DWORD flag) {
  const GetDefaultProviderFn query = getDefaultProvider();
  DWORD size = 0;
  // size comes back in bytes.
  if (!query || !query(type, nullptr, flag, nullptr, &size) || size == 0) return std::nullopt;
  // The buffer is zero-filled with one character to spare, so the name ends in a zero even if the
  // size is odd or exact.
  std::vector<wchar_t> name(size / sizeof(wchar_t) + 1, L'\0');
  if (!query(type, nullptr, flag, name.data(), &size)) return std::nullopt;
  return std::wstring(name.data());
}

std::optional<OIDRecord> oidForAlgorithm(ALG_ID id) {
  // Fields are copied out of the platform's record into the OIDRecord.
  const CRYPT_OID_INFO* info = CryptFindOIDInfo(CRYPT_OID_INFO_ALGID_KEY, &id, 0);
  if (!info) return std::nullopt;
  OIDRecord record;
  record.name = info->pwszName ? info->pwszName : L"";
  record.oid = info->pszOID ? fromAnsi(info->pszOID, 1024) : L"";
  record.group = info->dwGroupId;
  return record;
}

// Called from inside the platform: a failure stops the enumeration there and
// is not thrown through its frames.
BOOL WINAPI collectOID(PCCRYPT_OID_INFO info, void* arg) {
  auto* records = static_cast<std::vector<OIDRecord>*>(arg);
  try {
    // A null record is skipped without stopping. An exception, e.g. from push_back, returns FALSE
    // and ends the enumeration.
    if (info) records->push_back({info->pszOID ? fromAnsi(info->pszOID, 1024) : L"",
                                  info->pwszName ? info->pwszName : L"", info->dwGroupId});
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

std::vector<ProviderInfo> EnumerateProviders() {
  std::vector<std::pair<DWORD, std::wstring>> typeNames;
  // Each list ends at the first index whose size query fails. An entry whose second call fails is
  // skipped; the loop goes on.
  for (DWORD index = 0;; ++index) {
    DWORD type = 0, size = 0;
    if (!CryptEnumProviderTypesW(index, nullptr, 0, &type, nullptr, &size)) break;
    std::vector<wchar_t> name(size / sizeof(wchar_t) + 1, L'\0');
    if (CryptEnumProviderTypesW(index, nullptr, 0, &type, name.data(), &size)) typeNames.emplace_back(type, name.data());
  }
  std::vector<ProviderInfo> providers;
  for (DWORD index = 0;; ++index) {
    DWORD type = 0, size = 0;
    if (!CryptEnumProvidersW(index, nullptr, 0, &type, nullptr, &size)) break;
    std::vector<wchar_t> name(size / sizeof(wchar_t) + 1, L'\0');
    if (!CryptEnumProvidersW(index, nullptr, 0, &type, name.data(), &size)) continue;
    ProviderInfo p;
    p.name = name.data();
    p.type = type;
    // A type missing from the list keeps typeName empty, and the report shows it as Unknown.
    for (const auto& [number, typeName] : typeNames)
      if (number == type) {
        p.typeName = typeName;
        break;
      }
    // A default that cannot be read is nullopt, which never equals the name, so the flag stays
    // false.
    p.machineDefault = defaultProvider(type, CRYPT_MACHINE_DEFAULT) == p.name;
    p.userDefault = defaultProvider(type, CRYPT_USER_DEFAULT) == p.name;
    platform::CryptProvider context;
    // CRYPT_VERIFYCONTEXT needs no key container. A provider that cannot be acquired is still
    // listed, with acquired false.
    if (CryptAcquireContextW(context.receive(), nullptr, p.name.c_str(), type, CRYPT_VERIFYCONTEXT)) {
      p.acquired = true;
      p.version = providerDword(context.get(), PP_VERSION);
      p.implementation = providerDword(context.get(), PP_IMPTYPE);
      EnumAlgsEx algorithm{};
      DWORD length = sizeof algorithm;
      DWORD flags = CRYPT_FIRST;
      // CRYPT_FIRST starts the list and CRYPT_NEXT goes on until the call fails. length is reset
      // each time because the call overwrites it.
      while (CryptGetProvParam(context.get(), PP_ENUMALGS_EX, reinterpret_cast<BYTE*>(&algorithm), &length, flags)) {
        p.algorithmsListed = true;
        ProviderAlgorithm a;
        a.algId = algorithm.aiAlgid;
        a.shortName = fromAnsi(algorithm.szName, sizeof algorithm.szName);
        a.longName = fromAnsi(algorithm.szLongName, sizeof algorithm.szLongName);
        a.minLength = algorithm.dwMinLen;
        a.maxLength = algorithm.dwMaxLen;
        a.defaultLength = algorithm.dwDefaultLen;
        a.protocols = algorithm.dwProtocols;
        a.oidInfo = oidForAlgorithm(algorithm.aiAlgid);
        p.algorithms.push_back(std::move(a));
        flags = CRYPT_NEXT;
        length = sizeof algorithm;
        if (p.algorithms.size() > 10000) break;  // a provider that never says "no more"
      }
    }
    providers.push_back(std::move(p));
  }
  return providers;
}

std::vector<OIDRecord> EnumerateOIDs() {
  std::vector<OIDRecord> records;
  // Group 0 asks for every group. Records collected before a stop are kept.
  CryptEnumOIDInfo(0, 0, &records, &collectOID);
  return records;
}

}  // namespace dialogs
