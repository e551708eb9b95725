#pragma once
// Files of gigabytes for the tests and benchmarks of large inputs: sparse (they
// take no disk space), with given bytes at given offsets, removed at the end;
// and the signed fixture executable with its certificate table moved far out.

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class SparseFile {
 public:
  SparseFile(const std::wstring& name, uint64_t size) : path_(std::filesystem::temp_directory_path() / name) {
    file_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD ignored = 0;
    DeviceIoControl(file_, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    SetFilePointerEx(file_, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file_);
  }
  SparseFile(const SparseFile&) = delete;
  SparseFile& operator=(const SparseFile&) = delete;
  ~SparseFile() {
    close();
    DeleteFileW(path_.c_str());
  }
  void write(uint64_t offset, const std::vector<uint8_t>& bytes) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    SetFilePointerEx(file_, at, nullptr, FILE_BEGIN);
    DWORD written = 0;
    WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // Done writing: the file is closed, so that it can be opened for reading.
  void close() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
  }
  std::wstring path() const { return path_.wstring(); }

 private:
  std::filesystem::path path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

// A signed executable's headers with its security directory pointing at
// movedTo, and its certificate table, to be written there.
struct MovedSignature {
  std::vector<uint8_t> headers;
  std::vector<uint8_t> table;
};

inline MovedSignature MoveCertificateTable(const std::vector<uint8_t>& image, uint64_t movedTo) {
  auto u32 = [&image](size_t at) {
    return static_cast<uint32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<uint32_t>(image[at + 3]) << 24);
  };
  const size_t optional = u32(0x3C) + 24;
  const size_t directory = optional + ((image[optional] | image[optional + 1] << 8) == 0x20B ? 108 : 92) + 4 + 4 * 8;
  const uint32_t tableAt = u32(directory);
  MovedSignature moved{std::vector<uint8_t>(image.begin(), image.begin() + tableAt),
                       std::vector<uint8_t>(image.begin() + tableAt, image.end())};
  for (int i = 0; i < 4; ++i) moved.headers[directory + i] = static_cast<uint8_t>((movedTo >> (8 * i)) & 0xFF);
  return moved;
}

}  // namespace testing_support
