#pragma once
// The owner-drawn coloured tabs of the viewer window.

#include <windows.h>

#include <string>

#include "documents/tabs.h"

namespace zentrova {

// Draws one tab of the owner-drawn tab strip with the strip's font selected
// into dc: the active tab on the button-highlight colour, the caption in the
// kind's colour, and a certificate's "->" as a navy arrow.
void drawDocumentTab(HDC dc, const RECT& rect, const std::wstring& caption, TDocType type, TColor color,
                     bool active);

}  // namespace zentrova
