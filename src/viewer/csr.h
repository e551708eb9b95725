#pragma once
// The TCSR document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TCSR {
 public:
  virtual ~TCSR() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
