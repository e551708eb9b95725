#pragma once
// The OID description file "oid.txt": names for object identifiers that the
// platform's table lacks, one "dotted.oid = text" per line. Loaded once when a
// module starts; read only afterwards.

#include <filesystem>
#include <iosfwd>
#include <string>

#include "decoding/platform_services.h"

namespace asn {

// The same read on a thread of its own, so that a module's first window does
// not wait for it: the first lookup waits for it instead. The caller must
// call FinishLoadingOIDDescriptions before its code may go away (before the
// export that started it returns).
void StartLoadingOIDDescriptions(const std::filesystem::path& folderOrFile);
void FinishLoadingOIDDescriptions();
// Reads "oid.txt" from a folder, or the file itself when given one. A byte-order
// mark selects UTF-8 or UTF-16, otherwise the 8-bit code page. A missing or
// unreadable file leaves the list empty, silently.
void LoadOIDDescriptions(const std::filesystem::path& folderOrFile);
// Reads the list from a stream; a read that fails part-way keeps the lines
// read whole before the failure.
void LoadOIDDescriptions(std::istream& in);
// Replaces the list by the lines of a file's bytes; with cutShort (the read
// failed after these bytes) a last line without its line break is left out.
void SetOIDDescriptions(ByteView fileBytes, bool cutShort = false);
void ClearOIDDescriptions();
// The text the file gives an OID (first line wins, letter case ignored); empty
// when none.
Text OIDDescription(const std::string& dottedOid);

}  // namespace asn
