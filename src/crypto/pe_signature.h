#pragma once
// The embedded signature of a signed executable: the first PKCS #7 entry in the
// security directory of a PE file.

#include <cstdint>
#include <functional>
#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

// True when the bytes start like a PE image (MZ header pointing at "PE\0\0").
bool isPeImage(ByteView file);

// The PKCS #7 signed message of the first WIN_CERTIFICATE entry of type
// PKCS_SIGNED_DATA, without the entry's padding; nullopt when the file is not a
// PE image or carries no such entry (or its directory points outside the file).
std::optional<Bytes> embeddedSignature(ByteView file);

// Reads size bytes at a file offset (fewer at the end of the file); throws
// when the file cannot be read.
using ReadAt = std::function<Bytes(uint64_t offset, size_t size)>;

// The same from a file too large to be read whole: only the headers and the
// certificate table's first signature entry are read, and every offset is
// checked against fileSize before it is read. The headers must lie in the
// first kPeHeadersRead bytes.
inline constexpr size_t kPeHeadersRead = 64 * 1024;
std::optional<Bytes> embeddedSignature(uint64_t fileSize, const ReadAt& readAt);

}  // namespace crypto
