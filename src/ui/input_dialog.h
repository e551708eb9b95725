#pragma once
// A modal single-line input dialog: caption, prompt, an edit field (masked on
// request), OK and Cancel.

#include <windows.h>

#include <optional>
#include <string>

namespace ui {

// The entered text, or nullopt when the user cancels.
std::optional<std::wstring> InputQuery(HWND owner, const std::wstring& caption, const std::wstring& prompt,
                                       const std::wstring& initial, bool masked);

}  // namespace ui
