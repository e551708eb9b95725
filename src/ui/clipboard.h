#pragma once
// Unicode text onto the clipboard, with the retries a busy clipboard needs.

#include <windows.h>

#include <string>

namespace ui {

// Puts text on the clipboard as Unicode text: up to three attempts 200 ms
// apart (another program may hold the clipboard open); throws when the third
// fails.
void CopyToClipboard(const std::wstring& Text, HWND owner = nullptr);

// The clipboard's Unicode text; empty when it has none.
std::wstring clipboardText();

}  // namespace ui
