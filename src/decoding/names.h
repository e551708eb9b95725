#pragma once
// Distinguished names as text, made from the encoded Name with our own reader
// (the platform's converter quotes values on some systems). Keys are the ones
// the platform's table writes ("CN", "SERIALNUMBER"), the built-in ones for
// types it lacks ("jurisdictionC"), or "OID." and the dotted OID for a type
// nothing names. Values are never quoted.

#include <vector>

#include "decoding/platform_services.h"

namespace asn {

struct NameForms {
  // One line "key=value" per RDN (several values of one RDN joined by " + "),
  // sorted without regard to case by the user's collation.
  std::vector<Text> list;
  // The common name, else the organization.
  Text shortName;
  // One line of "dotted.oid=value" per RDN, in encoded order, joined by ", ".
  Text full;
};

// encodedName is the DER of the Name SEQUENCE. Subjects list their RDNs last
// first before sorting. A name that cannot be read gives empty forms.
NameForms BuildNameForms(ByteView encodedName, bool isSubject);
// One "key=value" per RDN, the last RDN first, as the platform lists a name
// inside an extension; DerError for an unreadable name.
std::vector<Text> NameRdnLines(ByteView encodedName);
// "key=value, key=value" in encoded order; empty for an unreadable name.
Text SignerIssuerString(ByteView encodedName);
// The value of the first list line whose key equals key without regard to case.
Text NameListValue(const std::vector<Text>& list, const Text& key);

struct RdnParts {
  Text key;
  Text value;
  Text longName;  // from the fixed table of well-known keys; empty otherwise
};
// Splits one list line at its first "=".
RdnParts SplitRDN(const Text& line);

// The display text of an attribute value inside a name: every ASN.1 string type
// as text, anything else as "#" and the hex of its whole encoding.
Text NameValueText(uint8_t tag, ByteView content, ByteView whole);

}  // namespace asn
