#pragma once

#include <string>

#include "decoding/platform_services.h"

namespace asn {

// "name [dotted.oid]", the name alone while OIDs are hidden, the dotted OID
// alone when nothing names it. The platform's table wins over "oid.txt", and
// both over the built-in names.
Text FormatOID(const std::string& dottedOid);

// The module-wide switch copied from the settings when a window loads them;
// documents built afterwards follow it.
void SetHideOID(bool hide);
bool HideOID();

}  // namespace asn
