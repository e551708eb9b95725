#pragma once
// PFX / PKCS #12 import with a password: MAC check (PKCS #12 KDF or PBMAC1),
// password-based decryption (PBES2 with PBKDF2 and AES, 3DES or RC2; the legacy
// PKCS #12 schemes with 3DES and RC2), and every certificate, key and CRL of the
// bundle with its friendly name.
//
// Passwords: the PKCS #12 KDF takes the BMPString form (UTF-16BE with two zero
// bytes); PBKDF2 takes UTF-8. An empty password is tried both as the empty
// BMPString and as no password at all, as files written by different tools need
// one or the other.

#include <optional>
#include <string>
#include <string_view>

#include "crypto/primitives.h"

namespace crypto {

enum class PfxFailure {
  InvalidPassword,  // the MAC (or, without a MAC, the decryption) rejects the password
  Malformed,
  Unsupported,  // an algorithm we do not have, or a work factor above the limit
};

class PfxError : public std::runtime_error {
 public:
  PfxError(PfxFailure failure, const char* what) : std::runtime_error(what), failure_(failure) {}
  PfxFailure failure() const { return failure_; }
  // The platform's code for a wrong password (ERROR_INVALID_PASSWORD).
  static constexpr uint32_t kErrorInvalidPassword = 86;

 private:
  PfxFailure failure_;
};

struct PfxLimits {
  // Iteration counts come from the file; beyond this the file is refused
  // rather than keeping the user waiting.
  uint32_t maxIterations = 10'000'000;
};

struct PfxCertificate {
  Bytes der;
  std::u16string friendlyName;  // empty when the bag has none
  Bytes localKeyId;
  bool hasKey = false;  // a key of the bundle has the same local key id
};

struct PfxKey {
  Bytes privateKeyInfo;  // the decrypted PKCS #8 PrivateKeyInfo
  std::u16string friendlyName;
  Bytes localKeyId;
};

struct PfxContents {
  std::vector<PfxCertificate> certificates;  // in the bundle's order
  std::vector<PfxKey> keys;
  std::vector<Bytes> crls;
  bool hadMac = false;
};

// Throws PfxError.
PfxContents importPfx(ByteView der, std::u16string_view password, const Primitives& primitives = defaultPrimitives(),
                      const PfxLimits& limits = {});

// The outer shape of a PFX (version 3, data or signed-data content, optional
// MAC), without a password; for classification.
bool looksLikePfx(ByteView der);
// The same check, failing with the reader's error where the shape breaks.
void checkPfxOutline(ByteView der);

// Password forms.
Bytes bmpPassword(std::u16string_view password);  // UTF-16BE plus two zero bytes
std::string utf8Password(std::u16string_view password);

}  // namespace crypto
