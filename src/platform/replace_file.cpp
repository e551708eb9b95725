#include "platform/replace_file.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/crypt_handles.h"

namespace platform {

namespace {

[[noreturn]] void failWith(DWORD error) {
  throw std::system_error(static_cast<int>(error), std::system_category(), "cannot write the file");
}

std::wstring folderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

}  // namespace

void WriteFileReplacing(const std::wstring& target, std::span<const uint8_t> bytes) {
  wchar_t temporary[MAX_PATH + 16] = {};
  // In the target's folder, so that the final move is a rename on one volume.
  if (!GetTempFileNameW(folderOf(target).c_str(), L"zen", 0, temporary)) failWith(GetLastError());
  bool written = false;
  DWORD error = ERROR_SUCCESS;
  {
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const KernelHandle owner(file);
    if (file == INVALID_HANDLE_VALUE) error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
      size_t done = 0;
      written = true;
      while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
          error = GetLastError();
          written = false;
          break;
        }
        done += wrote;
      }
      if (written && !FlushFileBuffers(file)) {
        error = GetLastError();
        written = false;
      }
    }
  }
  if (written && !MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
    written = false;
  }
  if (!written) {
    DeleteFileW(temporary);
    failWith(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
  }
}

}  // namespace platform
