#pragma once
// A certificate trust list (catalog files included) as the viewer shows it.

#include <cstdint>

#include "crypto/ctl.h"

namespace zentrova {

class TCTL {
 public:
  explicit TCTL(const crypto::Ctl& ctl);
  virtual ~TCTL() = default;
  uint32_t ContentType = 2;
};

}  // namespace zentrova
