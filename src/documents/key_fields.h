#pragma once
// Fields that requests, keys, certificates and lists share: a subject public
// key, attributes, extensions and dates, formatted for display.

#include <string>
#include <vector>

#include "crypto/keys.h"
#include "decoding/time_format.h"
#include "documents/document_records.h"

namespace zentrova {

// The key's algorithm, parameters, bits and the two lengths.
TKey PublicKeyFields(const crypto::SubjectPublicKeyInfo& key);

// One record per attribute, in order; an attribute's first value (when it has
// one) gives its text.
std::vector<TAttrs> AttributeFields(const std::vector<crypto::Attribute>& attributes);

// An extension's display fields, as every document fills them.
TExtProp ExtensionProp(const std::string& oid, bool critical, asn::ByteView value);

// A UTC time as the local date-time the rows show; 0 when it cannot be converted.
asn::DateTime LocalDate(const asn::CivilTime& utc);

// "V" and a version field plus one (a field of 0 shows "V1"), the field given
// in decimal digits, so that no value is too large for it.
std::wstring VersionText(const std::string& decimalField);

// Name lines from the decoding core's text.
std::vector<std::wstring> WideLines(const std::vector<std::u16string>& lines);

}  // namespace zentrova
