// The commands' pure rules and their file handling: default key file names,
// public key files, replacing a file safely, and the system's hooks.

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "crypto/base64.h"
#include "crypto/certificate.h"
#include "ui/window.h"
#include "viewer/commands.h"

namespace zentrova {

namespace {

CommandHooks defaultHooks() {
  CommandHooks hooks;
  hooks.shellOpen = [](const std::wstring& file, const std::wstring& parameters) {
    ShellExecuteW(nullptr, L"open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                  SW_SHOWNORMAL);
  };
  hooks.executeSave = [](ui::FileDialog& dialog, HWND owner) { return dialog.executeSave(owner); };
  hooks.errorBox = [](HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
  };
  return hooks;
}

bool isBlankOrControl(wchar_t c) { return c <= L' '; }

// A file of our own that is removed unless it was put in place.
class PendingFile {
 public:
  explicit PendingFile(std::wstring path) : path_(std::move(path)) {}
  ~PendingFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  const std::wstring& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  std::wstring path_;
};

struct FileHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

[[noreturn]] void failWithLastError() { throw std::runtime_error(ui::narrow(SystemErrorText(GetLastError()))); }

}  // namespace

CommandHooks& commandHooks() {
  static CommandHooks hooks = defaultHooks();
  return hooks;
}

void resetCommandHooks() { commandHooks() = defaultHooks(); }

std::wstring DefaultPublicKeyFileName(const TCert& Cert) {
  for (const TExtProp& ext : Cert.Exts) {
    if (ext.PropOID != L"2.5.29.14") continue;
    const std::wstring& value = ext.PropVal;
    size_t first = 0, last = value.size();
    while (first < last && isBlankOrControl(value[first])) ++first;
    while (last > first && isBlankOrControl(value[last - 1])) --last;
    return value.substr(first, last - first) + L".key";
  }
  return L"public.key";
}

std::vector<uint8_t> PublicKeyFileBytes(const std::vector<uint8_t>& certificateDer, bool PEM) {
  const crypto::Certificate certificate = crypto::parseCertificate(certificateDer);
  const crypto::Bytes& der = certificate.publicKey.der;
  if (der.empty()) throw std::runtime_error("no public key");
  if (!PEM) return {der.begin(), der.end()};
  const std::string text = crypto::pemEncode("PUBLIC KEY", der);
  return {text.begin(), text.end()};
}

void ReplaceFileContents(const std::wstring& target, const std::vector<uint8_t>& bytes) {
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash + 1);
  wchar_t name[MAX_PATH + 1] = {};
  if (!GetTempFileNameW(folder.c_str(), L"zen", 0, name)) failWithLastError();
  PendingFile pending(name);
  {
    FileHandle file;
    file.handle = CreateFileW(pending.path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.handle == INVALID_HANDLE_VALUE) failWithLastError();
    size_t done = 0;
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      DWORD written = 0;
      if (!WriteFile(file.handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) failWithLastError();
      done += written;
    }
    if (!FlushFileBuffers(file.handle)) failWithLastError();
  }
  if (!MoveFileExW(pending.path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    failWithLastError();
  pending.release();
}

std::wstring SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return L"System Error.  Code: " + std::to_wstring(code) + L".\r\n" + message;
}

}  // namespace zentrova
