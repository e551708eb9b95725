#pragma once
// Pieces shared by every X.509 and PKCS structure: algorithm identifiers,
// extensions, attributes and times, kept as raw bytes and dotted OIDs. Turning
// them into text is the document layer's job.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "decoding/der_reader.h"
#include "decoding/platform_services.h"

namespace crypto {

using asn::Bytes;
using asn::ByteView;
using asn::CivilTime;

// A structure that is not what it claims to be. Derives from DerError so that a
// caller catching malformed input needs one handler for both.
class FormatError : public asn::DerError {
 public:
  using asn::DerError::DerError;
};

[[noreturn]] void fail(const char* what);

inline Bytes toBytes(ByteView view) { return Bytes(view.begin(), view.end()); }

struct AlgorithmIdentifier {
  std::string oid;
  Bytes parameters;  // the DER of the parameters element; empty when absent
};

struct Extension {
  std::string oid;
  bool critical = false;
  Bytes value;  // content of the extnValue OCTET STRING
};

struct Attribute {
  std::string oid;
  std::vector<Bytes> values;  // the DER of each value, in order
};

AlgorithmIdentifier readAlgorithm(asn::DerReader& reader);
// Extensions ::= SEQUENCE OF Extension, the reader standing on the SEQUENCE.
std::vector<Extension> readExtensions(asn::DerReader& reader);
// The content of a SET OF Attribute (or SEQUENCE OF) as a reader.
std::vector<Attribute> readAttributes(asn::DerReader content);

// The envelope of a signed certificate, revocation list or request: one
// SEQUENCE that fills the bytes, holding the signed part, the signature's
// algorithm and the signature as a BIT STRING, and nothing after them.
struct SignedEnvelope {
  asn::Element whole;
  asn::Element signedPart;  // a SEQUENCE
  AlgorithmIdentifier algorithm;
  ByteView signature;  // the BIT STRING's bits, into the bytes read
};
SignedEnvelope readSignedEnvelope(ByteView der);

// UTCTime or GeneralizedTime, as UTC. Offsets other than Z are applied.
CivilTime readTime(asn::DerReader& reader);
bool isTimeTag(uint8_t tag);
CivilTime parseTime(uint8_t tag, ByteView content);

// A signed INTEGER's content as a non-negative value that fits 64 bits;
// FormatError otherwise.
uint64_t integerValue(ByteView content);

// An OCTET STRING element's value when its DER is exactly one such element.
Bytes octetStringValue(ByteView der);

}  // namespace crypto
