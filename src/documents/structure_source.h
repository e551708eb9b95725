#pragma once
// Which files claim to be objects, and their encodings as they stand: what
// the structure tab shows. A file claims to be an object by its extension
// (one of the host's detect string, executables aside), by a PEM block in
// its text, or by being Base64 or hexadecimal text of DER.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crypto/parse_failure.h"
#include "documents/structure.h"

namespace zentrova {

// The extensions (lower case, without the dot) of objects, with the kind each
// names: those of the detect string but the executables'.
struct ObjectExtension {
  const wchar_t* extension;
  crypto::ClaimedKind kind;
};
const std::vector<ObjectExtension>& ObjectExtensions();
// Executables never show a structure: their signature is all they hold for us.
bool IsExecutableExtension(const std::wstring& extension);

// The file's structure document, each part marked with the complaint of the
// parser of the kind it claims when withMarks is set; nullptr when the file
// claims to be no object or holds no encoding that starts as DER does.
// extension: lower case, without the dot.
std::unique_ptr<TStructure> StructureOfFile(const std::wstring& extension, std::vector<uint8_t> file,
                                            bool withMarks);

}  // namespace zentrova
