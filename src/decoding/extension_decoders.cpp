/*
 * Chooses, by an extension's dotted OID, which of the program's decoders formats a value and how
 * far the platform's own text of that type is relied on. Three constant tables map OIDs to
 * decoders that write name lines or plain text, and key usage is handled on its own.
 * PlatformTextFor and DecodeExtension consult the same tables, so adding an OID to a table changes
 * both answers together. DecodeExtension turns a DerError from any decoder into nullopt.
 */
#include "decoding/extension_decoders.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "decoding/certificate_policies.h"
#include "decoding/enterprise_extensions.h"
#include "decoding/key_usage.h"
#include "decoding/name_extensions.h"
#include "decoding/web_extensions.h"

namespace asn {

namespace {

// Key usage has its own decoder, whose result also carries the names of the bits set.
constexpr char kOidKeyUsage[] = "2.5.29.15";

using NameDecoder = void (*)(ByteView, NameLines&);
using TextDecoder = Text (*)(ByteView);

// Decoders that write through NameLines, which also collects the values a platform's text must
// show.
struct NameDecoderEntry {
  std::string_view oid;
  NameDecoder decode;
};
struct TextDecoderEntry {
  std::string_view oid;
  TextDecoder decode;
};

// find scans linearly, so no table needs an order. An OID listed in two tables is decoded by the
// first match, in the order: name decoders, key usage, text decoders, not-asked decoders.
constexpr NameDecoderEntry kNameDecoders[] = {
    {"1.3.6.1.5.5.7.1.1", FormatAuthorityInfoAccess},
    {"1.3.6.1.5.5.7.1.11", FormatSubjectInfoAccess},
    {"2.5.29.17", FormatAltNames},
    {"2.5.29.18", FormatAltNames},
    {"2.5.29.28", FormatIssuingDistributionPoint},
    {"2.5.29.29", FormatAltNames},  // a CRL entry's certificate issuer
    {"2.5.29.31", FormatCrlDistributionPoints},
    {"2.5.29.35", FormatAuthorityKeyId},
    {"2.5.29.46", FormatCrlDistributionPoints},  // freshest CRL
};

// The platform formats these through libraries it loads on the spot, which
// 32-bit Wine's loader does not survive: the program's text is always used.
constexpr TextDecoderEntry kNotAskedTextDecoders[] = {
    {"2.5.29.32", FormatCertificatePolicies},
};

// Text-only decoders: their results carry no mustShow values, and PlatformTextFor answers Taken
// for their OIDs.
constexpr TextDecoderEntry kTextDecoders[] = {
    {"1.3.6.1.4.1.11129.2.4.2", FormatSignedCertificateTimestamps},
    {"1.3.6.1.4.1.11129.2.4.5", FormatSignedCertificateTimestamps},
    {"1.3.6.1.4.1.311.20.2", FormatCertificateTypeName},
    {"1.3.6.1.4.1.311.21.1", FormatCaVersion},
    {"1.3.6.1.4.1.311.21.10", FormatApplicationPolicies},
    {"1.3.6.1.4.1.311.21.7", FormatCertificateTemplate},
    {"1.3.6.1.5.5.7.1.24", FormatTlsFeature},
    {"1.3.6.1.5.5.7.1.3", FormatQcStatements},
};

// Returns the row whose OID text equals the argument exactly, or nullptr when none does.
template <typename Entry, size_t N>
const Entry* find(const Entry (&table)[N], const std::string& oid) {
  const auto found = std::find_if(std::begin(table), std::end(table), [&](const Entry& e) { return e.oid == oid; });
  return found == std::end(table) ? nullptr : found;
}

}  // namespace

PlatformText PlatformTextFor(const std::string& dottedOid) {
  // Name-list types and the not-asked text types are never passed to the platform. Key usage is
  // checked against its decoded names. Every other OID, including one with no decoder here, is
  // Taken.
  if (find(kNameDecoders, dottedOid) || find(kNotAskedTextDecoders, dottedOid)) return PlatformText::NotAsked;
  if (dottedOid == kOidKeyUsage) return PlatformText::Checked;
  return PlatformText::Taken;
}

std::optional<DecodedExtension> DecodeExtension(const std::string& dottedOid, ByteView value) {
  try {
    if (const NameDecoderEntry* entry = find(kNameDecoders, dottedOid)) {
      NameLines lines;
      entry->decode(value, lines);
      // The text is the lines joined with CR LF, and mustShow is the "=value" of each name that
      // NameLines flagged.
      return DecodedExtension{lines.text(), lines.nameValues()};
    }
    if (dottedOid == kOidKeyUsage) {
      KeyUsageText usage = FormatKeyUsage(value);
      return DecodedExtension{std::move(usage.text), std::move(usage.names)};
    }
    if (const TextDecoderEntry* entry = find(kTextDecoders, dottedOid)) return DecodedExtension{entry->decode(value), {}};
    if (const TextDecoderEntry* entry = find(kNotAskedTextDecoders, dottedOid))
      return DecodedExtension{entry->decode(value), {}};
  } catch (const DerError&) {
  }
  // Reached for an OID with no decoder or when a decoder threw a DerError; other exceptions still
  // propagate.
  return std::nullopt;
}

}  // namespace asn
