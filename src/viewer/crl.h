#pragma once
// The TCRL document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TCRL {
 public:
  virtual ~TCRL() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
