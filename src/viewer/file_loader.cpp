#include "viewer/file_loader.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "documents/document_lists.h"
#include "platform/crypt_handles.h"
#include "viewer/module_state.h"

namespace zentrova {

std::vector<uint8_t> ReadWholeFile(const std::wstring& fileName) {
  HANDLE file = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  const platform::KernelHandle owner(file);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) throw std::runtime_error("cannot read the file");
  if (static_cast<unsigned long long>(size.QuadPart) > std::min<unsigned long long>(SIZE_MAX / 2, 0x7FFFFFFF))
    throw std::runtime_error("the file is too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
    if (!ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) throw std::runtime_error("cannot read the file");
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

void LoadDocuments(TDocuments& documents, const PasswordPrompt& prompt) {
  std::vector<uint8_t> bytes = ReadWholeFile(documents.FileName);
  LoadSettings settings;
  settings.Prompt = prompt;
  settings.LastPFXPassword = moduleState().LastPFXPassword;
  // A PFX that opened is remembered even when it held no certificate.
  try {
    LoadDocuments(documents, std::move(bytes), settings);
  } catch (...) {
    moduleState().LastPFXPassword = settings.LastPFXPassword;
    throw;
  }
  moduleState().LastPFXPassword = settings.LastPFXPassword;
}

}  // namespace zentrova
