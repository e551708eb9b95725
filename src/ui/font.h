#pragma once
// An owned HFONT.

#include <windows.h>

#include <string>

namespace ui {

class Font {
 public:
  Font() = default;
  // Height in pixels (positive: cell height is not what is asked; we pass the
  // character height as the VCL does, as a negative lfHeight).
  static Font fromPixels(const std::wstring& face, int pixels, bool bold = false);
  // Size in points at a DPI (96 for a design value the window scales itself).
  static int pointsToPixels(int points, int dpi);
  static Font fromPoints(const std::wstring& face, int points, int dpi, bool bold = false);

  Font(Font&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
  Font& operator=(Font&& other) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  HFONT handle() const { return font_; }
  explicit operator bool() const { return font_ != nullptr; }

 private:
  explicit Font(HFONT font) : font_(font) {}
  HFONT font_ = nullptr;
};

}  // namespace ui
