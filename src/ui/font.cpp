/*
 * Creates GDI fonts from a face name and a pixel or point size, and owns the handle: moving
 * transfers it, destruction deletes it.
 */
#include "ui/font.h"

#include <stdexcept>

namespace ui {

Font Font::fromPixels(const std::wstring& face, int pixels, bool bold) {
  LOGFONTW lf{};
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  // Copies at most LF_FACESIZE - 1 characters, cutting a longer face name.
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  if (!font) throw std::runtime_error("cannot create a font");
  return Font(font);
}

// 72 points make an inch: 9 points at 96 dpi is MulDiv(9, 96, 72) = 12 pixels.
int Font::pointsToPixels(int points, int dpi) { return MulDiv(points, dpi, 72); }

Font Font::fromPoints(const std::wstring& face, int points, int dpi, bool bold) {
  return fromPixels(face, pointsToPixels(points, dpi), bold);
}

Font& Font::operator=(Font&& other) noexcept {
  if (this != &other) {
    if (font_) DeleteObject(font_);
    font_ = other.font_;
    other.font_ = nullptr;
  }
  return *this;
}

Font::~Font() {
  if (font_) DeleteObject(font_);
}

}  // namespace ui
