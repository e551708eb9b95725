#pragma once
// Text encodings of binary objects: Base64 (plain and PEM-armoured) and ASCII
// hexadecimal. PEM text is read by pem.h.

#include <optional>
#include <string>
#include <string_view>

#include "crypto/x509_common.h"

namespace crypto {


// Standard Base64; blanks, tabs and line breaks anywhere are ignored, "="
// padding is optional at the end. nullopt for any other character or a
// malformed tail.
std::optional<Bytes> base64Decode(std::string_view text);

// Standard Base64 in lines of 64 characters, every line (the last one too)
// ending with CR LF; empty for empty input.
std::string base64Encode(ByteView data);

// "-----BEGIN label-----" CR LF, the Base64 lines, "-----END label-----" CR LF.
std::string pemEncode(std::string_view label, ByteView der);

// The bytes of a text that is only hexadecimal digit pairs, separated or not by
// blanks, line breaks, ':' or ','. nullopt for anything else or an empty text.
std::optional<Bytes> hexDecode(std::string_view text);

// The bytes of a hex dump with an offset column, as dump tools print it: each
// line an offset (the count of bytes before it, in hex, optionally followed by
// ':'), then up to 16 bytes as 2-digit bytes or 4-digit groups, then anything
// (an ASCII column). nullopt unless every non-empty line starts with the right
// offset, which keeps ordinary text from reading as a dump.
std::optional<Bytes> hexDumpDecode(std::string_view text);

}  // namespace crypto
