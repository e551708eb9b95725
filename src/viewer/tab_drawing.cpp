/*
 * Paints the owner-drawn document tabs and picks the arrow glyph drawn between a certificate
 * chain's names. chooseTabArrow tries two glyphs in order, asks the glyph-coverage helper which
 * face can render each one, and falls back to "->" in the strip's font. drawDocumentTab fills the
 * tab and writes the caption. For certificate tabs it draws the first two pieces that
 * splitAtArrows returns, with the arrow between them in its own font. The caller must select the
 * strip's font into dc first, because piece widths and the caption's baseline are read from it.
 */
#include "viewer/tab_drawing.h"

#include "ui/gdi.h"
#include "ui/glyph_coverage.h"

namespace zentrova {

namespace {

int textWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  // Empty text skips the call, so size stays zero and the width is 0.
  if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void textOut(HDC dc, int x, int y, const std::wstring& text, TColor color) {
  SetTextColor(dc, static_cast<COLORREF>(color));
  TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

TabArrow chooseTabArrow(const std::wstring& face, int pixels, bool bold) {
  for (const wchar_t* candidate : {L"\x2794", L"\x2192"}) {
    const std::wstring shownIn = ui::faceWithGlyphs(face, candidate, pixels, bold);
    // An empty face name means no face shows this glyph, so the next candidate is tried.
    if (shownIn.empty()) continue;
    TabArrow arrow;
    arrow.text = candidate;
    // The font stays empty when the strip's own face has the glyph, and the strip's font then
    // draws it.
    if (shownIn != face) arrow.font = ui::Font::fromPixels(shownIn, pixels, bold);
    return arrow;
  }
  TabArrow arrow;
  arrow.text = L"->";
  return arrow;
}

void drawDocumentTab(HDC dc, const RECT& rect, const std::wstring& caption, TDocType type, TColor color,
                     bool active, const TabArrow* arrow, int dpi) {
  SetBkColor(dc, GetSysColor(active ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  if (caption.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  const int x = rect.left + ui::scaled(4, dpi);
  const int y = rect.top + ui::scaled(2, dpi);
  if (type != dtCert) {
    textOut(dc, x, y, caption, color);
    return;
  }
  const std::vector<std::wstring> pieces = splitAtArrows(caption);
  textOut(dc, x, y, pieces[0], color);
  if (pieces.size() < 2) return;
  const TabArrow heavy;
  // A default TabArrow is the heavy arrow with no font of its own.
  if (!arrow) arrow = &heavy;
  const int first = textWidth(dc, pieces[0]);
  TEXTMETRICW strip{};
  // The strip's metrics are read before the arrow's font is selected, so they describe the
  // caption's font.
  GetTextMetricsW(dc, &strip);
  int arrowWidth = 0;
  {
    const ui::SelectedObject font(dc, arrow->font ? static_cast<HGDIOBJ>(arrow->font.handle())
                                                  : GetCurrentObject(dc, OBJ_FONT));
    // Another face has another ascent: the arrow keeps the caption's baseline.
    TEXTMETRICW own{};
    GetTextMetricsW(dc, &own);
    arrowWidth = textWidth(dc, arrow->text);
    // Example: a caption ascent of 11 and an arrow-font ascent of 13 put the arrow 2 pixels
    // higher, which puts both baselines at the same height.
    textOut(dc, x + first, y + strip.tmAscent - own.tmAscent, arrow->text, 0x800000);
  }
  // The arrow's width was measured in the arrow's font, so the second piece starts right after the
  // glyph as it was actually drawn.
  textOut(dc, x + first + arrowWidth, y, pieces[1], color);
}

}  // namespace zentrova
