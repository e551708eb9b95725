#pragma once
// The signed message of a file as the viewer shows it.

#include <cstdint>

namespace zentrova {

class TSign {
 public:
  virtual ~TSign() = default;
  uint32_t ContentType = 0;
};

}  // namespace zentrova
