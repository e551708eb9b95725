#include "viewer/tab_drawing.h"

namespace zentrova {

namespace {

int textWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void textOut(HDC dc, int x, int y, const std::wstring& text, TColor color) {
  SetTextColor(dc, static_cast<COLORREF>(color));
  TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

void drawDocumentTab(HDC dc, const RECT& rect, const std::wstring& caption, TDocType type, TColor color,
                     bool active) {
  SetBkColor(dc, GetSysColor(active ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  if (caption.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  const int x = rect.left + 4;
  const int y = rect.top + 2;
  if (type != dtCert) {
    textOut(dc, x, y, caption, color);
    return;
  }
  const std::vector<std::wstring> pieces = splitAtArrows(caption);
  textOut(dc, x, y, pieces[0], color);
  if (pieces.size() < 2) return;
  const std::wstring arrow = L"\x2794";
  const int first = textWidth(dc, pieces[0]);
  textOut(dc, x + first, y, arrow, 0x800000);
  textOut(dc, x + first + textWidth(dc, arrow), y, pieces[1], color);
}

}  // namespace zentrova
