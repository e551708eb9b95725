#pragma once
// The status text of a certificate's chain, from the engine's error bits.

#include <cstdint>
#include <optional>
#include <string>

namespace zentrova {

inline const wchar_t kValidating[] = L"validating...";

// "OK", the sentences of the bits the engine reported, "Undefined" for bits
// without a sentence, or "Verification error" when there was no result.
std::wstring TrustStatusText(std::optional<uint32_t> errorStatus);

}  // namespace zentrova
