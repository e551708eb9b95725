// The commands' pure rules: default key file names, public key files, the
// system's error text; and the system's hooks.

#include <windows.h>

#include <shellapi.h>

#include <stdexcept>

#include "crypto/base64.h"
#include "crypto/certificate.h"
#include "decoding/trim.h"
#include "viewer/commands.h"

namespace zentrova {

namespace {

// Builds hooks that call the real system; commandHooks starts from these, and resetCommandHooks
// restores them.
CommandHooks defaultHooks() {
  CommandHooks hooks;
  hooks.shellOpen = [](const std::wstring& file, const std::wstring& parameters) {
    // Empty parameters are passed as null rather than as an empty string.
    ShellExecuteW(nullptr, L"open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                  SW_SHOWNORMAL);
  };
  hooks.executeSave = [](ui::FileDialog& dialog, HWND owner) { return dialog.executeSave(owner); };
  hooks.errorBox = [](HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
  };
  return hooks;
}

}  // namespace

CommandHooks& commandHooks() {
  // Made on first use; tests replace fields of this one object.
  static CommandHooks hooks = defaultHooks();
  return hooks;
}

void resetCommandHooks() { commandHooks() = defaultHooks(); }

std::wstring DefaultPublicKeyFileName(const TCert& Cert) {
  for (const TExtProp& ext : Cert.Exts()) {
    if (ext.PropOID != L"2.5.29.14") continue;
    // Trimmed at both ends; an empty value gives ".key".
    return std::wstring(asn::trimmed(ext.PropVal)) + L".key";
  }
  return L"public.key";
}

std::vector<uint8_t> PublicKeyFileBytes(const std::vector<uint8_t>& certificateDer, bool PEM) {
  const crypto::Certificate certificate = crypto::parseCertificate(certificateDer);
  const crypto::Bytes& der = certificate.publicKey.der;
  // Throws rather than write an empty key file.
  if (der.empty()) throw std::runtime_error("no public key");
  if (!PEM) return {der.begin(), der.end()};
  const std::string text = crypto::pemEncode("PUBLIC KEY", der);
  return {text.begin(), text.end()};
}

std::wstring SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // n counts characters without a terminator; the buffer is allocated by FormatMessageW and must
  // be freed with LocalFree.
  std::wstring message = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  // The trailing line break that system messages end with is trimmed, so the text ends with the
  // message itself.
  return L"System Error.  Code: " + std::to_wstring(code) + L".\r\n" + std::wstring(asn::trimmedRight(message));
}

}  // namespace zentrova
