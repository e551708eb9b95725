#pragma once
// A public key file as the viewer shows it.

#include <cstdint>

#include "crypto/keys.h"
#include "documents/document_records.h"

namespace zentrova {

class TPubKey {
 public:
  explicit TPubKey(const crypto::SubjectPublicKeyInfo& key);
  virtual ~TPubKey() = default;

  uint32_t ContentType = 103;
  TKey PublicKey;
};

}  // namespace zentrova
