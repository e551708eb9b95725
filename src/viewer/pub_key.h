#pragma once
// The TPubKey document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TPubKey {
 public:
  virtual ~TPubKey() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
