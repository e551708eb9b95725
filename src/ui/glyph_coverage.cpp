/*
 * Checks whether a font covers a text by selecting it into a memory DC and asking GDI for glyph
 * indices, then uses that check to pick a face: the requested one first, then each name of a fixed
 * list in order. Each candidate gets a font of the same pixel height and weight.
 */
#include "ui/glyph_coverage.h"

#include <vector>

#include "ui/font.h"
#include "ui/gdi.h"

namespace ui {

bool fontHasGlyphs(HFONT font, std::wstring_view text) {
  if (text.empty()) return true;
  OwnedDC dc;
  if (!dc.get() || !font) return false;
  SelectedObject selected(dc.get(), font);
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc.get(), text.data(), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both units of a surrogate pair are skipped together, so characters outside the basic plane
    // never make the result false; at the last unit 0 is passed as the partner, so no index past
    // the end is read.
    if (IS_SURROGATE_PAIR(text[i], i + 1 < text.size() ? text[i + 1] : 0)) {
      ++i;
      continue;
    }
    // With GGI_MARK_NONEXISTING_GLYPHS, GDI puts 0xFFFF where the font has no glyph.
    if (glyphs[i] == 0xFFFF) return false;
  }
  return true;
}

std::wstring faceWithGlyphs(const std::wstring& face, std::wstring_view text, int pixels, bool bold) {
  // Symbol faces first: they have the arrows and signs a text face lacks.
  static const wchar_t* const kFallbacks[] = {L"Segoe UI Symbol", L"Segoe UI", L"Arial Unicode MS",
                                              L"Lucida Sans Unicode", L"DejaVu Sans", L"Noto Sans Symbols",
                                              L"Tahoma", L"Arial", L"Microsoft Sans Serif"};
  if (fontHasGlyphs(Font::fromPixels(face, pixels, bold).handle(), text)) return face;
  for (const wchar_t* fallback : kFallbacks)
    if (fontHasGlyphs(Font::fromPixels(fallback, pixels, bold).handle(), text)) return fallback;
  // Empty when neither the face nor any fallback covers the text.
  return {};
}

}  // namespace ui
