#pragma once
// Extensions that enterprise certificate authorities write and that only some
// platforms format, in the layout of the platform's multi-line formatter.

#include "decoding/platform_services.h"

namespace asn {

// "Template=", "Major Version Number=", "Minor Version Number=".
Text FormatCertificateTemplate(ByteView value);
// "V<certificate index>.<key index>" of a CA's renewal count.
Text FormatCaVersion(ByteView value);
// The template's name, a string.
Text FormatCertificateTypeName(ByteView value);
// The statements of a qualified certificate, the ETSI ones by name.
Text FormatQcStatements(ByteView value);

}  // namespace asn
