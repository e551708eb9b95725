#pragma once
// The program's own decoders of extension values, chosen by OID, for the
// types that the platform's formatter leaves without text on some systems.

#include <optional>
#include <string>
#include <vector>

#include "decoding/platform_services.h"

namespace asn {

struct DecodedExtension {
  Text text;
  // For the types that list alternative names: "=" and the value of each name
  // that is plain text, which a platform's text of the same value must show
  // to be taken (some formatters drop entries).
  std::vector<Text> nameValues;
  bool listsNames = false;
};

// Whether the value of a type lists alternative names.
bool ExtensionListsNames(const std::string& dottedOid);
// The decoded text; nullopt when there is no decoder for the type or the value
// is not of it.
std::optional<DecodedExtension> DecodeExtension(const std::string& dottedOid, ByteView value);

}  // namespace asn
