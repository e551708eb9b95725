#pragma once
// A certificate trust list (catalog files included) as the viewer shows it.

#include <cstdint>
#include <vector>

#include "crypto/ctl.h"

namespace zentrova {

class TCTL {
 public:
  explicit TCTL(const crypto::Ctl& ctl);
  virtual ~TCTL() = default;
  uint32_t ContentType = 2;
  std::vector<uint8_t> Data;  // the signed message that carries the list
};

}  // namespace zentrova
