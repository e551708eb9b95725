#pragma once
// The platform's trust provider on a signed file.

#include <cstdint>
#include <string>

namespace platform {

// WinVerifyTrust's result for the file with the generic verify action: only
// the file's hash against its embedded signature, no user interface, no
// revocation, no policy usage. 0 means the file verified. Reads and hashes
// the whole file: never call it on a window's thread.
int32_t VerifyFileHash(const std::wstring& path);

}  // namespace platform
