#pragma once
// Fields that requests, keys and certificates share: a subject public key and a
// list of attributes, formatted for display.

#include <string>
#include <vector>

#include "crypto/keys.h"
#include "documents/document_records.h"

namespace zentrova {

// The key's algorithm, parameters, bits and the two lengths.
TKey PublicKeyFields(const crypto::SubjectPublicKeyInfo& key);

// One record per attribute, in order; an attribute's first value (when it has
// one) gives its text.
std::vector<TAttrs> AttributeFields(const std::vector<crypto::Attribute>& attributes);

// Name lines from the decoding core's text.
std::vector<std::wstring> WideLines(const std::vector<std::u16string>& lines);

}  // namespace zentrova
