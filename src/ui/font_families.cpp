/*
 * Lists font families through EnumFontFamiliesExW on the screen DC, keeping each family once with
 * whether it is fixed-pitch. An empty face lists every family; a named one lists only that
 * family's entries, so a non-empty answer means it exists. existingMonospacedFont builds its
 * fallbacks on that test.
 */
#include "ui/font_families.h"

namespace ui {

namespace {

// Called from inside GDI: a failure ends the enumeration there and is not
// thrown through its frames.
int CALLBACK collectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* families = reinterpret_cast<std::vector<FontFamily>*>(param);
  try {
    std::wstring name(font->lfFaceName, wcsnlen(font->lfFaceName, LF_FACESIZE));
    if (name.empty() || name[0] == L'@') return 1;  // vertical variants
    for (const FontFamily& known : *families)
      if (CompareStringOrdinal(known.name.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) return 1;
    families->push_back({std::move(name), (font->lfPitchAndFamily & FIXED_PITCH) != 0});
    return 1;
  } catch (...) {
    // Returning 0 stops the enumeration; families keeps what was gathered so far.
    return 0;
  }
}

std::vector<FontFamily> enumerate(const std::wstring& face) {
  std::vector<FontFamily> families;
  HDC dc = GetDC(nullptr);
  if (!dc) return families;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
  EnumFontFamiliesExW(dc, &query, &collectFamily, reinterpret_cast<LPARAM>(&families), 0);
  ReleaseDC(nullptr, dc);
  return families;
}

}  // namespace

std::vector<FontFamily> installedFontFamilies() { return enumerate(L""); }

bool fontFamilyExists(const std::wstring& name) { return !name.empty() && !enumerate(name).empty(); }

std::wstring existingMonospacedFont(const std::wstring& face) {
  if (fontFamilyExists(face)) return face;
  for (const wchar_t* known : {L"Consolas", L"Courier New", L"Lucida Console", L"Liberation Mono", L"DejaVu Sans Mono"})
    if (fontFamilyExists(known)) return known;
  for (const FontFamily& family : installedFontFamilies())
    if (family.fixedPitch) return family.name;
  // With no monospaced family at all, the face is returned even though it is missing.
  return face;
}

}  // namespace ui
