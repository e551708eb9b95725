#pragma once
// The extensions whose values list alternative names, written as the
// platform's multi-line formatter writes them. Each reads the whole value and
// throws DerError when it is not of its type.

#include "decoding/general_names.h"

namespace asn {

// Subject and issuer alternative names, a CRL entry's certificate issuer.
void FormatAltNames(ByteView value, NameLines& out);
// Authority and subject information access: "[1]Authority Info Access" and
// the method and location of each description.
void FormatAuthorityInfoAccess(ByteView value, NameLines& out);
void FormatSubjectInfoAccess(ByteView value, NameLines& out);
// "[1]CRL Distribution Point" and the name, reasons and issuer of each.
void FormatCrlDistributionPoints(ByteView value, NameLines& out);
// A CRL's issuing distribution point: its name and flags.
void FormatIssuingDistributionPoint(ByteView value, NameLines& out);
// "KeyID=", "Certificate Issuer:" and "Certificate SerialNumber=".
void FormatAuthorityKeyId(ByteView value, NameLines& out);

}  // namespace asn
