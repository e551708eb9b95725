#include "platform/sequential_file.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

[[noreturn]] void throwLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace

SequentialFile::SequentialFile(const std::wstring& fileName)
    : file_(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
  if (file_.get() == INVALID_HANDLE_VALUE) throwLastError("cannot open the file");
}

size_t SequentialFile::read(uint8_t* buffer, size_t size) {
  DWORD done = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 24));
  if (!ReadFile(file_.get(), buffer, wanted, &done, nullptr)) throwLastError("cannot read the file");
  return done;
}

}  // namespace platform
