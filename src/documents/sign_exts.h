#pragma once
// Which detached signatures are checked against their data file when the
// window is shown: the setting lists extensions separated by ";".

#include <optional>
#include <string>

namespace zentrova {

// True when the file's last extension, without its dots, is one of the items
// of signExts, compared without regard to case. An item is whole: "g" or "ig"
// do not match "sig".
bool IsListedSignExt(const std::wstring& fileName, const std::wstring& signExts);

// The file name without its last extension; nullopt when it has none.
std::optional<std::wstring> WithoutLastExtension(const std::wstring& fileName);

}  // namespace zentrova
