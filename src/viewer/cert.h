#pragma once
// The TCert document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TCert {
 public:
  virtual ~TCert() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
