#pragma once
// The TSign document. Its constructor builds every display string at once.

#include <cstdint>

namespace zentrova {

class TSign {
 public:
  virtual ~TSign() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
