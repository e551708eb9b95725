#pragma once
// The TCTL document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TCTL {
 public:
  virtual ~TCTL() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
