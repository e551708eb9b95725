#pragma once
// The owner-drawn coloured tabs of the viewer window.

#include <windows.h>

#include <string>

#include "documents/tabs.h"
#include "ui/dpi.h"
#include "ui/font.h"

namespace zentrova {

// The arrow between a chain's certificates and the font it is drawn in.
struct TabArrow {
  std::wstring text = L"\x2794";
  ui::Font font;  // none: the strip's font
};

// The arrow in a font that shows it: the heavy arrow in the strip's face or
// another face that has it, else the plain arrow likewise, else "->" in the
// strip's font. Height in pixels at the window's DPI.
TabArrow chooseTabArrow(const std::wstring& face, int pixels, bool bold);

// Draws one tab of the owner-drawn tab strip with the strip's font selected
// into dc: the active tab on the button-highlight colour, the caption in the
// kind's colour, and a certificate's "->" as a navy arrow. Margins are scaled
// to dpi; a null arrow is the heavy arrow in the strip's font.
void drawDocumentTab(HDC dc, const RECT& rect, const std::wstring& caption, TDocType type, TColor color,
                     bool active, const TabArrow* arrow = nullptr, int dpi = ui::kDesignDpi);

}  // namespace zentrova
