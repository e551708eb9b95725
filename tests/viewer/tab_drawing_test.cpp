// The owner-drawn document tabs.

#include "viewer/tab_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/glyph_coverage.h"

namespace zentrova {
namespace {

TEST(Tabs, DrawsTheActiveTabOnTheHighlightAndTheArrowInNavy) {
  // Draws into a memory DC over a 200 by 20 pixel 32-bit DIB section, so every pixel can be read
  // back with GetPixel.
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so y = 0 is the top row, as in the window.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 200, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // A negative height asks for an 11-pixel character height, so text extents measured below match
  // what the drawing used.
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, font);

  const RECT rect{0, 0, 200, 20};
  // The active tab with a "->" caption. The arrow is drawn as U+2794 in navy, and the colour
  // 0x008000 (COLORREF order 0x00BBGGRR) shows as RGB(0, 128, 0) green in the pixels.
  drawDocumentTab(dc, rect, L"CA -> Leaf", dtCert, 0x008000, true);
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  SIZE first{};
  GetTextExtentPoint32W(dc, L"CA ", 3, &first);
  SIZE arrow{};
  GetTextExtentPoint32W(dc, L"\x2794", 1, &arrow);
  int navy = 0, green = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 20; ++y) {
      const COLORREF c = GetPixel(dc, x, y);
      if (c == RGB(0, 0, 128)) {
        ++navy;
        // Every navy pixel lies in the arrow's slot: after a 4-pixel left margin and the width of
        // "CA ", and before the arrow's own width ends.
        EXPECT_GE(x, 4 + first.cx);
        EXPECT_LT(x, 4 + first.cx + arrow.cx);
      }
      if (c == RGB(0, 128, 0)) ++green;
    }
  EXPECT_GT(navy, 0);
  EXPECT_GT(green, 0);

  // An inactive tab with an empty caption fills its background with the button face colour instead
  // of the highlight.
  drawDocumentTab(dc, rect, L"", dtCert, 0x008000, false);
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNFACE));

  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(Tabs, ArrowComesFromAFaceThatHasItAndIsDrawnAtTheWindowsDpi) {
  // DejaVu Sans has the heavy arrow; Liberation Sans (in the test prefix) lacks it.
  const TabArrow own = chooseTabArrow(L"DejaVu Sans", 17, true);
  // The face has the glyph, so the arrow needs no font of its own: the font handle stays empty.
  EXPECT_EQ(own.text, L"\x2794");
  EXPECT_FALSE(own.font);
  // This face lacks the glyph, so a borrowed font is returned that is asserted to hold it.
  const TabArrow borrowed = chooseTabArrow(L"Liberation Sans", 17, true);
  EXPECT_EQ(borrowed.text, L"\x2794");
  ASSERT_TRUE(borrowed.font);
  EXPECT_TRUE(ui::fontHasGlyphs(borrowed.font.handle(), borrowed.text));

  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 300, -30, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const ui::Font font = ui::Font::fromPixels(L"Liberation Sans", 17, true);
  HGDIOBJ oldFont = SelectObject(dc, font.handle());
  // Drawn at 144 dpi with the borrowed arrow. The 4-pixel design margin scales to 4 * 144 / 96 = 6
  // pixels.
  drawDocumentTab(dc, RECT{0, 0, 300, 30}, L"CA -> Leaf", dtCert, 0x008000, true, &borrowed, 144);
  SIZE first{};
  GetTextExtentPoint32W(dc, L"CA ", 3, &first);
  // The arrow's width is measured in the borrowed font, because that is the font the arrow was
  // drawn in.
  SelectObject(dc, borrowed.font.handle());
  SIZE arrow{};
  GetTextExtentPoint32W(dc, borrowed.text.c_str(), 1, &arrow);
  const int left = 6 + first.cx;  // 4 design pixels at 144 dpi
  int navy = 0, greenLeft = 300;
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 30; ++y) {
      const COLORREF c = GetPixel(dc, x, y);
      if (c == RGB(0, 0, 128)) {
        ++navy;
        EXPECT_GE(x, left);
        EXPECT_LT(x, left + arrow.cx);
      }
      if (c == RGB(0, 128, 0)) greenLeft = std::min(greenLeft, x);
    }
  EXPECT_GT(navy, 10);
  // No green pixel lies left of the scaled 6-pixel margin, so the coloured text also starts after
  // it.
  EXPECT_GE(greenLeft, 6);

  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
}  // namespace zentrova
