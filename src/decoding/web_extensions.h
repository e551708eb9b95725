#pragma once
// Extensions of web server certificates that older platforms do not format:
// the signed certificate timestamps of certificate transparency, and the TLS
// features a server promises.

#include "decoding/platform_services.h"

namespace asn {

// One block a timestamp ("[1]Signed Certificate Timestamp:" and its fields,
// the time in UTC with milliseconds). Timestamps after a malformed one are
// not lost from view: the bytes from there on follow in hex. DerError only
// when the value is not an OCTET STRING.
Text FormatSignedCertificateTimestamps(ByteView value);
// One line a feature: "status_request (5)".
Text FormatTlsFeature(ByteView value);

}  // namespace asn
