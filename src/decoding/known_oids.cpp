/*
 * Maps dotted OIDs to display names from the program's own tables and combines them with the
 * platform's names and OIDDescription. Both tables are checked at compile time to be sorted by OID
 * text, so lookUp can binary-search them. The order is that of strings, not of numeric arcs.
 * OidName asks the platform first, then OIDDescription, then the local table, and keeps the first
 * name that is not empty. NamedOid appends the dotted OID in brackets, and KnownRdnKey gives short
 * keys for attribute types of names.
 */
#include "decoding/known_oids.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "decoding/oid_descriptions.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

// One table row: the OID as text and a pointer to a string literal, so the tables need no
// allocation and can be constexpr.
struct KnownOid {
  std::string_view oid;
  const char16_t* name;
};

// Sorted by OID text for the binary search below.
constexpr KnownOid kNames[] = {
    {"0.4.0.1862.1.1", u"QC Compliance"},
    {"0.4.0.1862.1.2", u"QC Limit Value"},
    {"0.4.0.1862.1.3", u"QC Retention Period"},
    {"0.4.0.1862.1.4", u"QC Secure Signature Creation Device"},
    {"0.4.0.1862.1.5", u"QC PKI Disclosure Statements"},
    {"0.4.0.1862.1.6", u"QC Type"},
    {"0.4.0.1862.1.6.1", u"QC Type Electronic Signature"},
    {"0.4.0.1862.1.6.2", u"QC Type Electronic Seal"},
    {"0.4.0.1862.1.6.3", u"QC Type Website Authentication"},
    {"0.4.0.1862.1.7", u"QC Legislation Countries"},
    {"0.4.0.194121.1.1", u"Semantics Natural Person"},
    {"0.4.0.194121.1.2", u"Semantics Legal Person"},
    {"0.4.0.19495.2", u"PSD2 QC Statement"},
    {"0.9.2342.19200300.100.1.1", u"User ID"},
    {"1.2.840.10045.2.1", u"ECC"},
    {"1.2.840.10045.3.1.7", u"ECDSA_P256"},
    {"1.2.840.10045.4.3.2", u"sha256ECDSA"},
    {"1.2.840.10045.4.3.3", u"sha384ECDSA"},
    {"1.2.840.10045.4.3.4", u"sha512ECDSA"},
    {"1.2.840.113549.1.1.10", u"RSASSA-PSS"},
    {"1.2.840.113549.1.1.7", u"RSAES-OAEP"},
    {"1.2.840.113549.1.1.8", u"MGF1"},
    {"1.3.101.110", u"X25519"},
    {"1.3.101.111", u"X448"},
    {"1.3.101.112", u"Ed25519"},
    {"1.3.101.113", u"Ed448"},
    {"1.3.132.0.34", u"ECDSA_P384"},
    {"1.3.132.0.35", u"ECDSA_P521"},
    {"1.3.36.3.3.2.8.1.1.1", u"brainpoolP160r1"},
    {"1.3.36.3.3.2.8.1.1.10", u"brainpoolP320t1"},
    {"1.3.36.3.3.2.8.1.1.11", u"brainpoolP384r1"},
    {"1.3.36.3.3.2.8.1.1.12", u"brainpoolP384t1"},
    {"1.3.36.3.3.2.8.1.1.13", u"brainpoolP512r1"},
    {"1.3.36.3.3.2.8.1.1.14", u"brainpoolP512t1"},
    {"1.3.36.3.3.2.8.1.1.2", u"brainpoolP160t1"},
    {"1.3.36.3.3.2.8.1.1.3", u"brainpoolP192r1"},
    {"1.3.36.3.3.2.8.1.1.4", u"brainpoolP192t1"},
    {"1.3.36.3.3.2.8.1.1.5", u"brainpoolP224r1"},
    {"1.3.36.3.3.2.8.1.1.6", u"brainpoolP224t1"},
    {"1.3.36.3.3.2.8.1.1.7", u"brainpoolP256r1"},
    {"1.3.36.3.3.2.8.1.1.8", u"brainpoolP256t1"},
    {"1.3.36.3.3.2.8.1.1.9", u"brainpoolP320r1"},
    {"1.3.6.1.4.1.11129.2.4.2", u"Signed Certificate Timestamp List"},
    {"1.3.6.1.4.1.11129.2.4.3", u"Precertificate Poison"},
    {"1.3.6.1.4.1.11129.2.4.4", u"Precertificate Signing"},
    {"1.3.6.1.4.1.11129.2.4.5", u"OCSP Signed Certificate Timestamp List"},
    {"1.3.6.1.4.1.311.10.3.12", u"Document Signing"},
    {"1.3.6.1.4.1.311.20.2", u"Certificate Template Name"},
    {"1.3.6.1.4.1.311.20.2.2", u"Smart Card Logon"},
    {"1.3.6.1.4.1.311.20.2.3", u"Principal Name"},
    {"1.3.6.1.4.1.311.21.1", u"CA Version"},
    {"1.3.6.1.4.1.311.21.10", u"Application Policies"},
    {"1.3.6.1.4.1.311.21.2", u"Previous CA Certificate Hash"},
    {"1.3.6.1.4.1.311.21.7", u"Certificate Template Information"},
    {"1.3.6.1.4.1.311.60.2.1.1", u"Jurisdiction Locality"},
    {"1.3.6.1.4.1.311.60.2.1.2", u"Jurisdiction State or Province"},
    {"1.3.6.1.4.1.311.60.2.1.3", u"Jurisdiction Country"},
    {"1.3.6.1.5.2.3.4", u"Kerberos Client Authentication"},
    {"1.3.6.1.5.2.3.5", u"KDC Authentication"},
    {"1.3.6.1.5.5.7.1.1", u"Authority Information Access"},
    {"1.3.6.1.5.5.7.1.11", u"Subject Information Access"},
    {"1.3.6.1.5.5.7.1.24", u"TLS Feature"},
    {"1.3.6.1.5.5.7.1.3", u"Qualified Certificate Statements"},
    {"1.3.6.1.5.5.7.1.31", u"ACME Identifier"},
    {"1.3.6.1.5.5.7.11.1", u"QC Syntax v1"},
    {"1.3.6.1.5.5.7.11.2", u"QC Syntax v2"},
    {"1.3.6.1.5.5.7.3.17", u"IKE Intermediate"},
    {"1.3.6.1.5.5.7.3.36", u"Document Signing"},
    {"1.3.6.1.5.5.7.3.5", u"IP Security End System"},
    {"1.3.6.1.5.5.7.3.6", u"IP Security Tunnel Termination"},
    {"1.3.6.1.5.5.7.3.7", u"IP Security User"},
    {"1.3.6.1.5.5.7.48.1", u"On-line Certificate Status Protocol"},
    {"1.3.6.1.5.5.7.48.1.5", u"OCSP No Check"},
    {"1.3.6.1.5.5.7.48.2", u"Certification Authority Issuer"},
    {"1.3.6.1.5.5.7.48.3", u"Time Stamping"},
    {"1.3.6.1.5.5.7.48.5", u"Certification Authority Repository"},
    {"1.3.6.1.5.5.8.2.2", u"IP Security IKE Intermediate"},
    {"2.16.840.1.101.3.4.3.17", u"ML-DSA-44"},
    {"2.16.840.1.101.3.4.3.18", u"ML-DSA-65"},
    {"2.16.840.1.101.3.4.3.19", u"ML-DSA-87"},
    {"2.16.840.1.101.3.4.3.20", u"SLH-DSA-SHA2-128s"},
    {"2.16.840.1.101.3.4.3.21", u"SLH-DSA-SHA2-128f"},
    {"2.16.840.1.101.3.4.3.22", u"SLH-DSA-SHA2-192s"},
    {"2.16.840.1.101.3.4.3.23", u"SLH-DSA-SHA2-192f"},
    {"2.16.840.1.101.3.4.3.24", u"SLH-DSA-SHA2-256s"},
    {"2.16.840.1.101.3.4.3.25", u"SLH-DSA-SHA2-256f"},
    {"2.16.840.1.101.3.4.3.26", u"SLH-DSA-SHAKE-128s"},
    {"2.16.840.1.101.3.4.3.27", u"SLH-DSA-SHAKE-128f"},
    {"2.16.840.1.101.3.4.3.28", u"SLH-DSA-SHAKE-192s"},
    {"2.16.840.1.101.3.4.3.29", u"SLH-DSA-SHAKE-192f"},
    {"2.16.840.1.101.3.4.3.30", u"SLH-DSA-SHAKE-256s"},
    {"2.16.840.1.101.3.4.3.31", u"SLH-DSA-SHAKE-256f"},
    {"2.16.840.1.101.3.4.4.1", u"ML-KEM-512"},
    {"2.16.840.1.101.3.4.4.2", u"ML-KEM-768"},
    {"2.16.840.1.101.3.4.4.3", u"ML-KEM-1024"},
    {"2.23.140.1.1", u"Extended Validation"},
    {"2.23.140.1.2.1", u"Domain Validated"},
    {"2.23.140.1.2.2", u"Organization Validated"},
    {"2.23.140.1.2.3", u"Individual Validated"},
    {"2.5.29.28", u"Issuing Distribution Point"},
    {"2.5.4.15", u"Business Category"},
    {"2.5.4.97", u"Organization Identifier"},
};

// Keys in the style of the platform's (short, no blanks), for the attribute
// types of names that its table lacks.
constexpr KnownOid kRdnKeys[] = {
    {"0.9.2342.19200300.100.1.1", u"UID"},
    {"1.3.6.1.4.1.311.60.2.1.1", u"jurisdictionL"},
    {"1.3.6.1.4.1.311.60.2.1.2", u"jurisdictionST"},
    {"1.3.6.1.4.1.311.60.2.1.3", u"jurisdictionC"},
    {"2.5.4.15", u"businessCategory"},
    {"2.5.4.97", u"organizationIdentifier"},
};

// Orders rows by plain string comparison of their OID text. "1.2.840.113549.1.1.10" sorts before
// "1.2.840.113549.1.1.7" because '1' is below '7', which is why rows look out of numeric order.
constexpr bool byOid(const KnownOid& a, const KnownOid& b) { return a.oid < b.oid; }
// A new row placed by numeric order instead of text order fails the build here, rather than
// silently making lookUp miss entries.
static_assert(std::is_sorted(std::begin(kNames), std::end(kNames), byOid));
// The same rule holds for the short RDN keys, which share lookUp.
static_assert(std::is_sorted(std::begin(kRdnKeys), std::end(kRdnKeys), byOid));

// Binary search for an exact match in a table sorted by byOid.
template <size_t N>
Text lookUp(const KnownOid (&table)[N], const std::string& dottedOid) {
  const auto found = std::lower_bound(std::begin(table), std::end(table), std::string_view(dottedOid),
                                      [](const KnownOid& entry, std::string_view oid) { return entry.oid < oid; });
  // The equality check rejects the row lower_bound landed on when it is only the next larger OID,
  // and an OID not in the table gives empty text, which callers treat as no name.
  return found != std::end(table) && found->oid == dottedOid ? Text(found->name) : Text();
}

}  // namespace

// Names from the program's own table only, without asking the platform.
Text KnownOidName(const std::string& dottedOid) { return lookUp(kNames, dottedOid); }

// Same search over kRdnKeys; empty text for attribute types that table lacks.
Text KnownRdnKey(const std::string& dottedOid) { return lookUp(kRdnKeys, dottedOid); }

// An empty name from one source moves on to the next, so the platform's name wins whenever it has
// one, and the local table is the last resort.
Text OidName(const std::string& dottedOid) {
  Text name = platform().oidName(dottedOid);
  if (name.empty()) name = OIDDescription(dottedOid);
  if (name.empty()) name = KnownOidName(dottedOid);
  return name;
}

// With no name from any source, unnamed is used. If that is also empty, the result is the bare
// dotted OID; otherwise it is the name followed by the OID in brackets, such as "QC Type
// (0.4.0.1862.1.6)" when no earlier source names that OID.
Text NamedOid(const std::string& dottedOid, std::u16string_view unnamed) {
  Text name = OidName(dottedOid);
  if (name.empty()) name = unnamed;
  const Text oid = AsciiToText(dottedOid);
  return name.empty() ? oid : name + u" (" + oid + u")";
}

}  // namespace asn
