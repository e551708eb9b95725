/*
 * Widens a label's or button's rectangle just enough to show its text on one line in a given font.
 * measure draws nothing: it selects the font into the screen DC and reads the text's extent and
 * line height. fitControlToText picks the needed width and the anchor from the control's class and
 * style, and widen grows the rectangle on the anchored side.
 */
#include "ui/control_fit.h"

#include <algorithm>
#include <cwchar>

namespace ui {

namespace {

struct TextSize {
  int width = 0;
  int lineHeight = 0;
};

TextSize measure(const std::wstring& text, HFONT font, bool prefixes) {
  TextSize size;
  HDC dc = GetDC(nullptr);
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  // "&" marks an accelerator and takes no room, "&&" stands for one "&"
  // (unless the control shows its text as it stands).
  std::wstring shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone trailing "&" is kept as text; "&Save && Exit" is measured as "Save & Exit".
    if (prefixes && text[i] == L'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  SIZE extent{};
  if (GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent)) size.width = extent.cx;
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(dc, &metrics)) size.lineHeight = metrics.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

enum class Anchor { Left, Centre, Right };

RECT widen(RECT bounds, int width, Anchor anchor) {
  const int extra = width - (bounds.right - bounds.left);
  if (extra <= 0) return bounds;
  switch (anchor) {
    case Anchor::Left:
      bounds.right += extra;
      break;
    case Anchor::Right:
      bounds.left -= extra;
      break;
    case Anchor::Centre:
      // An odd surplus puts the extra pixel on the right: 5 more pixels move the left edge by 2
      // and the right by 3.
      bounds.left -= extra / 2;
      bounds.right += extra - extra / 2;
      break;
  }
  return bounds;
}

}  // namespace

RECT fitControlToText(const wchar_t* className, const std::wstring& text, DWORD style, RECT bounds, HFONT font) {
  if (!className || text.empty()) return bounds;
  const bool label = _wcsicmp(className, L"STATIC") == 0;
  const bool button = _wcsicmp(className, L"BUTTON") == 0;
  if (!label && !button) return bounds;
  // Only a label with SS_NOPREFIX shows "&" literally; buttons always treat it as an accelerator
  // mark.
  const TextSize size = measure(text, font, !(label && (style & SS_NOPREFIX)));
  if (size.width == 0) return bounds;

  if (label) {
    const DWORD kind = style & SS_TYPEMASK;
    // Other static kinds, such as icons, bitmaps and frames, keep their bounds.
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP) return bounds;
    if (size.lineHeight > 0 && bounds.bottom - bounds.top >= 2 * size.lineHeight) return bounds;  // wraps by design
    const Anchor anchor = kind == SS_CENTER ? Anchor::Centre : kind == SS_RIGHT ? Anchor::Right : Anchor::Left;
    return widen(bounds, size.width + 1, anchor);
  }

  const DWORD kind = style & BS_TYPEMASK;
  const bool box = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
                   kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  if (box) {
    // The box, the gap the control leaves after it, and the text.
    const int needed = GetSystemMetrics(SM_CXMENUCHECK) + 6 + size.width;
    return widen(bounds, needed, (style & BS_LEFTTEXT) ? Anchor::Right : Anchor::Left);
  }
  if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
    constexpr int kMargin = 8;  // each side, inside the button's edge
    return widen(bounds, size.width + 2 * kMargin, Anchor::Centre);
  }
  // Any other button kind, such as a group box or an owner-drawn button, keeps its bounds.
  return bounds;
}

}  // namespace ui
