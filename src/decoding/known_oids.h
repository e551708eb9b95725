#pragma once
// Names of object identifiers that today's certificates carry and that older
// systems' OID tables lack (modern algorithms and curves, purposes, the
// extensions of web and enterprise certificates, the attribute types of
// extended-validation names), from the standards that define them. They are
// consulted after the platform's table and "oid.txt", so a system that names
// an OID keeps its own name.

#include <string>

#include "decoding/platform_services.h"

namespace asn {

// The built-in name of a dotted OID; empty when there is none.
Text KnownOidName(const std::string& dottedOid);
// The built-in key of an attribute type in a distinguished name
// ("jurisdictionC"); empty when there is none.
Text KnownRdnKey(const std::string& dottedOid);
// The display name of an OID from every source in order: the platform's
// table, "oid.txt", the built-in names; empty when none names it.
Text OidName(const std::string& dottedOid);
// "name (dotted.oid)" as the platform's formatter writes an OID, the OID alone
// when nothing names it (or unnamed before it, when given).
Text NamedOid(const std::string& dottedOid, std::u16string_view unnamed = {});

}  // namespace asn
