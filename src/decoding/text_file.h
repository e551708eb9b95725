#pragma once
// The text files the program reads: a viewed file's PEM or hex text, oid.txt
// and the settings file, all decoded and split the same way.
//
// A byte-order mark chooses UTF-8, UTF-16 LE or UTF-16 BE. Without one, bytes
// that are valid UTF-8 are read as UTF-8 (what editors save today), anything
// else in the system's 8-bit code page.

#include <vector>

#include "decoding/platform_services.h"

namespace asn {

Text DecodeTextFile(ByteView bytes);

// The lines of a text: CR LF, CR and LF each end one; the ends are dropped, and
// a last line without an end counts.
std::vector<Text> SplitLines(const Text& text);

}  // namespace asn
