#pragma once
// A PKCS #10 certificate request as the viewer shows it.

#include <cstdint>

#include "crypto/request.h"

namespace zentrova {

class TCSR {
 public:
  explicit TCSR(const crypto::CertificateRequest& request);
  virtual ~TCSR() = default;
  uint32_t ContentType = 11;
};

}  // namespace zentrova
