#pragma once
// The text of an extension or attribute value: the platform's formatter when it
// knows the OID (and, for a list of names, shows every name), else the
// program's own decoders. None of them fails and no value is left without
// text: a value that cannot be decoded is shown in hexadecimal with isHex set.

#include <string>

#include "decoding/platform_services.h"

namespace asn {

inline constexpr char kOidRequestClientInfo[] = "1.3.6.1.4.1.311.21.20";
inline constexpr char kOidEnrollmentCsp[] = "1.3.6.1.4.1.311.13.2.2";
inline constexpr char kOidCatalogNameValue[] = "1.3.6.1.4.1.311.12.2.1";
inline constexpr char kOidExtensionRequest[] = "1.2.840.113549.1.9.14";
inline constexpr char kOidMicrosoftExtensionRequest[] = "1.3.6.1.4.1.311.2.1.14";

Text FormatAttributeValue(const std::string& dottedOid, ByteView value, bool& isHex);
// Client ID, machine, user and process names of a certificate request.
Text FormatRequestClientInfo(ByteView value, bool& isHex);
// Key spec, provider name and signature of an enrolment request.
Text FormatEnrollmentCSP(ByteView value, bool& isHex);
// The extensions a request asks for: each one's name, then its text indented.
Text FormatExtensionList(ByteView value, bool& isHex);
// A catalog member's name, flags and value.
Text FormatCatalogNameValue(ByteView value, bool& isHex);

}  // namespace asn
