#pragma once
// A certificate revocation list as the viewer shows it.

#include <cstdint>
#include <string>

#include "crypto/crl.h"

namespace zentrova {

class TCRL {
 public:
  explicit TCRL(const crypto::Crl& crl);
  virtual ~TCRL() = default;
  uint32_t ContentType = 3;
  std::wstring IssuerShort;
  double ThisUpdate = 0;  // local date-time; 0 when it cannot be converted
};

}  // namespace zentrova
