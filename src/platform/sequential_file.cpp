/*
 * Reads a file through a read-only handle opened for sequential scanning, which other openers may
 * still read, write or delete. read continues from the handle's current position with one ReadFile
 * call. readAt reads from an explicit offset and repeats until it has the size asked for or
 * reaches the end of the file. Every failure throws std::system_error with GetLastError's code.
 */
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
  // Asks for at most 16 MiB, so a larger request returns fewer bytes and callers loop until 0.
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 24));
  if (!ReadFile(file_.get(), buffer, wanted, &done, nullptr)) throwLastError("cannot read the file");
  return done;
}

uint64_t SequentialFile::size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file_.get(), &size)) throwLastError("cannot read the file");
  return static_cast<uint64_t>(size.QuadPart);
}

std::vector<uint8_t> SequentialFile::readAt(uint64_t offset, size_t size) const {
  std::vector<uint8_t> bytes(size);
  size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at{};
    // The 64-bit offset is split in two; 5 GiB (0x140000000) gives Offset 0x40000000 and
    // OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset + done);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    if (!ReadFile(file_.get(), bytes.data() + done, chunk, &read, &at)) {
      // A read that starts past the end fails with ERROR_HANDLE_EOF; it ends the loop instead of
      // throwing.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      throwLastError("cannot read the file");
    }
    if (read == 0) break;
    done += read;
  }
  // The result is shrunk to the bytes actually read.
  bytes.resize(done);
  return bytes;
}

}  // namespace platform
