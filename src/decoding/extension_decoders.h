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
  // What a platform's text of the same value must show to be taken, where
  // some platforms' formatters are known to lose parts of it.
  std::vector<Text> mustShow;
};

// How far the platform's formatter is trusted with a type.
enum class PlatformText {
  Taken,    // its text when it has one
  Checked,  // its text when it shows what the program's decoder found
  NotAsked, // never asked: some formatters lose entries of lists of names
            // and corrupt memory on names that are not ASCII, and some load
            // libraries on the spot that a 32-bit loader does not survive
};
PlatformText PlatformTextFor(const std::string& dottedOid);
// The decoded text; nullopt when there is no decoder for the type or the value
// is not of it.
std::optional<DecodedExtension> DecodeExtension(const std::string& dottedOid, ByteView value);

}  // namespace asn
