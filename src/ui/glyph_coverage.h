#pragma once
// Whether a font shows a text's characters, and a face that does when the
// chosen one does not. GDI draws a character the font lacks as a box; only
// some faces are linked to others that have it, and which ones differs from
// system to system, so the plug-in asks the font itself.

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// True when the font has a glyph of its own for every character of text
// (characters outside the basic plane are not checked).
bool fontHasGlyphs(HFONT font, std::wstring_view text);
// A face whose font of this height (pixels) and weight has every character of
// text: face itself when its font has them, else the first of the common
// faces of Windows and of free systems that has them; empty when none has.
std::wstring faceWithGlyphs(const std::wstring& face, std::wstring_view text, int pixels, bool bold);

}  // namespace ui
