#pragma once
// A private key (PKCS #8, or a bare RSA key) as the viewer shows it.

#include <cstdint>

#include "crypto/keys.h"

namespace zentrova {

class TPK {
 public:
  explicit TPK(const crypto::PrivateKeyInfo& info);
  // The raw bytes of an RSA private key.
  explicit TPK(asn::ByteView rsaKey);
  virtual ~TPK() = default;
  uint32_t ContentType = 101;
};

}  // namespace zentrova
