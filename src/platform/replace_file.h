#pragma once
// Writing a file that may already exist without losing it on the way.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Writes bytes to a new file beside target and then puts it in target's place,
// so a failure at any point leaves an existing target as it was and no new
// file behind. Throws std::system_error with the platform's error code.
void WriteFileReplacing(const std::wstring& target, std::span<const uint8_t> bytes);

// The same through a temporary file the caller names (in target's folder).
void WriteFileReplacing(const std::wstring& target, const std::wstring& temporary, std::span<const uint8_t> bytes);

}  // namespace platform
