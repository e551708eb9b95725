// The PE security directory walk and the signed message it yields.
#include <cstddef>
#include <cstdint>

#include "crypto/pe_signature.h"
#include "crypto/signed_message.h"
#include "crypto/verify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a security directory signature there is nothing more to parse.
  const auto signature = crypto::embeddedSignature(asn::ByteView(data, size));
  if (!signature) return 0;
  // Only DerError is caught; anything else the parse or the verifier throws reaches the fuzzer.
  try {
    const crypto::SignedMessage message = crypto::parseSignedMessage(*signature);
    const crypto::SignerVerifier verifier(message);
    for (size_t i = 0; i < message.signers.size(); ++i) (void)verifier.verify(i);
  } catch (const asn::DerError&) {
  }
  return 0;
}
