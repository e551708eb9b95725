// A signed message's signers with everything their attributes carry: signing
// times, counter-signatures, time-stamp tokens and nested signatures, nested as
// deep as the viewer follows them.
#include <cstddef>
#include <cstdint>

#include "crypto/signer_details.h"
#include "crypto/verify.h"
#include "decoding/time_stamp_token.h"
#include "fuzz_platform.h"

namespace {

// walk starts at depth 0 and recurses only below this value, so at most four levels of messages
// are walked.
constexpr int kMaxNestingDepth = 3;

void walk(const crypto::SignedMessage& message, int depth) {
  const crypto::SignerVerifier verifier(message);
  for (size_t i = 0; i < message.signers.size(); ++i) {
    const crypto::SignerInfo& signer = message.signers[i];
    (void)verifier.verify(i);
    for (const crypto::Attribute& attribute : signer.signedAttributes) {
      // Attributes without values are skipped, and otherwise only the first value is decoded.
      if (attribute.values.empty()) continue;
      if (attribute.oid == crypto::kOidSigningTime) (void)crypto::decodeSigningTime(attribute.values[0]);
      // A content time stamp is decoded with ANSI names, the unsigned time-stamp tokens below with
      // UTF-8.
      if (attribute.oid == crypto::kOidContentTimeStamp) {
        (void)asn::DecodeTimeStampToken(attribute.values[0], asn::NameEncoding::Ansi);
        (void)crypto::decodeNestedSignature(attribute.values[0]);
      }
    }
    for (const crypto::Attribute& attribute : signer.unsignedAttributes) {
      if (attribute.values.empty()) continue;
      if (attribute.oid == crypto::kOidCounterSignature) (void)crypto::decodeCounterSignature(attribute.values[0]);
      if (attribute.oid == crypto::kOidTimeStampToken || attribute.oid == crypto::kOidMsTimeStampToken) {
        (void)asn::DecodeTimeStampToken(attribute.values[0], asn::NameEncoding::Utf8);
        (void)crypto::decodeNestedSignature(attribute.values[0]);
      }
      // Every value of a nested-signature attribute is decoded, and each one that decodes is
      // walked one level deeper.
      if (attribute.oid == crypto::kOidNestedSignature && depth < kMaxNestingDepth)
        for (const crypto::Bytes& value : attribute.values)
          if (const auto nested = crypto::decodeNestedSignature(value)) walk(*nested, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::installFuzzPlatform();
  // There is no handler here, so any exception the decoders throw reaches the fuzzer.
  const auto message = crypto::decodeNestedSignature(asn::ByteView(data, size));
  if (message) walk(*message, 0);
  return 0;
}
