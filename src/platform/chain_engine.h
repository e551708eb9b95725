#pragma once
// The platform's certificate chain engine.

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The chain's error-status bits for a DER certificate, built by the default
// engine at the current time with revocation checking of the end certificate;
// nullopt when the bytes are no certificate or the engine fails.
std::optional<uint32_t> ChainErrorStatus(std::span<const uint8_t> der);

}  // namespace platform
