// PFX import with a fixed password (the fixtures' password, so that mutated
// seeds reach the decryption and the bags), a low iteration limit so that a
// mutated count cannot stall the run.
#include <cstddef>
#include <cstdint>

#include "crypto/certificate.h"
#include "crypto/keys.h"
#include "crypto/pfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  crypto::PfxLimits limits;
  limits.maxIterations = 4096;
  for (const char16_t* password : {u"Zentrova-pass1", u""}) {
    try {
      const crypto::PfxContents contents =
          crypto::importPfx(asn::ByteView(data, size), password, crypto::defaultPrimitives(), limits);
      for (const crypto::PfxCertificate& cert : contents.certificates) {
        try {
          (void)crypto::parseCertificate(cert.der);
        } catch (const asn::DerError&) {
        }
      }
      for (const crypto::PfxKey& key : contents.keys) {
        try {
          (void)crypto::parsePrivateKeyInfo(key.privateKeyInfo);
        } catch (const asn::DerError&) {
        }
      }
    } catch (const crypto::PfxError&) {
    }
  }
  return 0;
}
