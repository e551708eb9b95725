#pragma once
// The TPK document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TPK {
 public:
  virtual ~TPK() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
