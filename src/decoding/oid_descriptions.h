#pragma once
// The OID description file "oid.txt": names for object identifiers that the
// platform's table lacks, one "dotted.oid = text" per line. Loaded once when a
// module starts; read only afterwards.

#include <filesystem>
#include <string>

#include "decoding/platform_services.h"

namespace asn {

// Reads "oid.txt" from a folder, or the file itself when given one. A byte-order
// mark selects UTF-8 or UTF-16, otherwise the 8-bit code page. A missing or
// unreadable file leaves the list empty, silently.
void LoadOIDDescriptions(const std::filesystem::path& folderOrFile);
// Replaces the list by the lines of a file's bytes.
void SetOIDDescriptions(ByteView fileBytes);
void ClearOIDDescriptions();
// The text the file gives an OID (first line wins, letter case ignored); empty
// when none.
Text OIDDescription(const std::string& dottedOid);

}  // namespace asn
