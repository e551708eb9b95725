/*
 * Writes the bytes into a temporary file and then moves that file over the target, throwing
 * std::system_error at the first failed step. The one-argument form creates the temporary in the
 * target's folder and passes it to the two-argument form. PendingFile deletes the temporary on
 * every exit until the move has succeeded. The handle is closed before MoveFileExW so that the
 * file can be renamed.
 */
#include "platform/replace_file.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "decoding/file_names.h"
#include "platform/crypt_handles.h"

namespace platform {

namespace {

[[noreturn]] void failWithLastError() {
  const DWORD error = GetLastError();
  // A failed step can leave no error code, as when WriteFile succeeds but writes 0 bytes;
  // ERROR_WRITE_FAULT is used then, so the thrown code is never 0.
  throw std::system_error(static_cast<int>(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error),
                          std::system_category(), "cannot write the file");
}

// The temporary file, removed unless it was put in the target's place.
class PendingFile {
 public:
  explicit PendingFile(const std::wstring& path) : path_(path) {}
  ~PendingFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  void release() { path_.clear(); }

 private:
  std::wstring path_;
};

}  // namespace

void WriteFileReplacing(const std::wstring& target, std::span<const uint8_t> bytes) {
  wchar_t temporary[MAX_PATH + 16] = {};
  // In the target's folder, so that the final move is a rename on one volume.
  const std::wstring folder = asn::folderOf(target);
  // With 0 as the unique number, GetTempFileNameW creates an empty file under a fresh name;
  // CREATE_ALWAYS below then overwrites it.
  if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"zen", 0, temporary)) failWithLastError();
  WriteFileReplacing(target, temporary, bytes);
}

void WriteFileReplacing(const std::wstring& target, const std::wstring& temporary, std::span<const uint8_t> bytes) {
  PendingFile pending(temporary);
  {
    const KernelHandle file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) failWithLastError();
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD wrote = 0;
      // At most 16 MiB per call, so the DWORD cast never truncates; 40 MiB goes out as 16, 16 and
      // 8.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
      // A write that reports success with 0 bytes would otherwise repeat forever.
      if (!WriteFile(file.get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) failWithLastError();
      done += wrote;
    }
    // The data reaches the disk before the rename replaces the target.
    if (!FlushFileBuffers(file.get())) failWithLastError();
  }  // closed before the move
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    failWithLastError();
  // After the move the temporary name no longer refers to this file, so the destructor must not
  // delete it.
  pending.release();
}

}  // namespace platform
