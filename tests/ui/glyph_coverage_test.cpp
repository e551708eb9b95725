// Fonts asked whether they show a text, and a face that does when one does not.

#include "ui/glyph_coverage.h"

#include <gtest/gtest.h>

#include "ui/font.h"

namespace ui {
namespace {

constexpr wchar_t kHeavyArrow[] = L"\x2794";
constexpr wchar_t kNonCharacter[] = L"A\xFDD0";  // no font has a glyph for it

TEST(GlyphCoverage, FontsAnswerForTheirOwnGlyphs) {
  struct Case {
    const wchar_t* face;
    const wchar_t* text;
    bool shown;
  };
  const Case cases[] = {
      {L"Tahoma", L"Field Value", true},
      {L"Tahoma", L"", true},
      {L"Tahoma", kNonCharacter, false},
      {L"DejaVu Sans", kHeavyArrow, true},
      // The test prefix has Liberation Sans, which lacks the heavy arrow.
      {L"Liberation Sans", kHeavyArrow, false},
      {L"Liberation Sans", L"\xE9t\xE9", true},
  };
  for (const Case& c : cases) {
    const Font font = Font::fromPixels(c.face, 13);
    EXPECT_EQ(fontHasGlyphs(font.handle(), c.text), c.shown) << c.face;
  }
  EXPECT_FALSE(fontHasGlyphs(nullptr, L"A"));
}

TEST(GlyphCoverage, AFaceIsReplacedExactlyWhenItsFontLacksACharacter) {
  for (const wchar_t* face : {L"Tahoma", L"Liberation Sans", L"DejaVu Sans", L"Courier New", L"No Such Face"}) {
    for (bool bold : {false, true}) {
      const std::wstring chosen = faceWithGlyphs(face, kHeavyArrow, 11, bold);
      ASSERT_FALSE(chosen.empty()) << face;
      EXPECT_TRUE(fontHasGlyphs(Font::fromPixels(chosen, 11, bold).handle(), kHeavyArrow)) << face << " -> " << chosen;
      if (fontHasGlyphs(Font::fromPixels(face, 11, bold).handle(), kHeavyArrow))
        EXPECT_EQ(chosen, face);
      else
        EXPECT_NE(chosen, face);
    }
    EXPECT_EQ(faceWithGlyphs(face, L"Plain text", 11, false), face);
  }
  EXPECT_NE(faceWithGlyphs(L"Liberation Sans", kHeavyArrow, 17, true), L"Liberation Sans");
  EXPECT_EQ(faceWithGlyphs(L"Tahoma", kNonCharacter, 11, false), L"");
}

}  // namespace
}  // namespace ui
