#pragma once
// A file read piece by piece, from its start to its end or at given offsets:
// content far larger than the memory of a 32-bit process (a disc image of
// several gigabytes) is read without ever being held whole.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/crypt_handles.h"

namespace platform {

class SequentialFile {
 public:
  // Throws std::system_error with the platform's code when the file cannot be opened.
  explicit SequentialFile(const std::wstring& fileName);

  // Fills up to size bytes of buffer with the next bytes of the file; the
  // number filled, 0 at the end. Throws std::system_error on a read error.
  size_t read(uint8_t* buffer, size_t size);

  // The file's size in bytes. Throws std::system_error when it cannot be told.
  uint64_t size() const;
  // Up to size bytes from offset, fewer at the end of the file. Moves the
  // position that read goes on from. Throws std::system_error on a read error.
  std::vector<uint8_t> readAt(uint64_t offset, size_t size) const;

 private:
  KernelHandle file_;
};

}  // namespace platform
