#pragma once
// Word wrapping with the font selected into a DC. Measuring and painting use
// the same line breaks, so a row is exactly as tall as the text it draws.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct TextLine {
  size_t start = 0;
  size_t length = 0;
  int width = 0;
};

// Breaks at blanks; a word wider than the line is broken between characters;
// CR LF, LF and CR end a line. An empty text is one empty line.
std::vector<TextLine> wrapText(HDC dc, std::wstring_view text, int maxWidth);

// Height of the wrapped text in the DC's current font.
int wrappedTextHeight(HDC dc, std::wstring_view text, int maxWidth);

int lineHeight(HDC dc);
int textWidth(HDC dc, std::wstring_view text);

}  // namespace ui
