#pragma once
// The parts of a file's path, as Windows separates them: "\" and "/" both end
// a folder, and only the last name's dot starts an extension.

#include <string>
#include <string_view>

namespace asn {

// The folder with its closing separator ("C:\dir\", and "C:\" for a file at a
// drive's root, where "C:" would name the drive's current folder); empty for a
// bare name.
std::wstring folderOf(std::wstring_view path);
// The name after the last separator (the whole path when there is none).
std::wstring nameWithoutFolder(std::wstring_view path);
// Where the file name's last extension starts (its dot); npos when the name
// has none.
size_t extensionDot(std::wstring_view path);

}  // namespace asn
