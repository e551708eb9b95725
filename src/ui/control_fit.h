#pragma once
// Labels, check boxes and buttons are laid out at fixed pixel sizes measured
// in one font; another font (a substitute for a missing one, a larger one on a
// high-DPI screen) may need more room. A control is widened to its text, never
// narrowed.

#include <windows.h>

#include <string>

namespace ui {

// The bounds a control of this class and style needs to show text in font
// whole on one line: bounds itself when they suffice, else wider, growing
// where the text is anchored (left-aligned to the right, centred both ways,
// right-aligned or text-left-of-box to the left). Labels taller than a line
// (which wrap) and controls without text keep their bounds.
RECT fitControlToText(const wchar_t* className, const std::wstring& text, DWORD style, RECT bounds, HFONT font);

}  // namespace ui
