/*
 * Builds the public key document, its fields formatted once by PublicKeyFields.
 */
#include "documents/pub_key.h"

#include "documents/key_fields.h"

namespace zentrova {

TPubKey::TPubKey(const crypto::SubjectPublicKeyInfo& key) {
  ContentType = 103;
  PublicKey = PublicKeyFields(key);
}

}  // namespace zentrova
