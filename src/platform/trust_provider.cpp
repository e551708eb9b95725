#include "platform/trust_provider.h"

#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

namespace platform {

namespace {

// WINTRUST_DATA as current SDK headers declare it, up to and including the
// signature settings; older headers stop after dwUIContext.
struct TrustDataWithSignatureSettings {
  DWORD cbStruct;
  LPVOID pPolicyCallbackData;
  LPVOID pSIPClientData;
  DWORD dwUIChoice;
  DWORD fdwRevocationChecks;
  DWORD dwUnionChoice;
  WINTRUST_FILE_INFO* pFile;
  DWORD dwStateAction;
  HANDLE hWVTStateData;
  WCHAR* pwszURLReference;
  DWORD dwProvFlags;
  DWORD dwUIContext;
  void* pSignatureSettings;
};

constexpr DWORD kHashOnly = 0x200;  // WTD_HASH_ONLY_FLAG

}  // namespace

int32_t VerifyFileHash(const std::wstring& path) {
  WINTRUST_FILE_INFO file{};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path.c_str();
  TrustDataWithSignatureSettings data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = kHashOnly | WTD_REVOCATION_CHECK_NONE | WTD_NO_POLICY_USAGE_FLAG;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG result = WinVerifyTrust(nullptr, &action, &data);
  // The provider holds its state after a verify until it is asked to let go.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(nullptr, &action, &data);
  return static_cast<int32_t>(result);
}

}  // namespace platform
