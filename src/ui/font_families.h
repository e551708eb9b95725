#pragma once
// The font families the system has, and a stand-in for one it lacks.

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

struct FontFamily {
  std::wstring name;
  bool fixedPitch = false;
};

// Every family of the screen, in the order the system enumerates them, each
// name once (names that differ only in case count as one).
std::vector<FontFamily> installedFontFamilies();
bool fontFamilyExists(const std::wstring& name);
// The face itself when the system has it; otherwise a monospaced family that
// exists (a well-known one first).
std::wstring existingMonospacedFont(const std::wstring& face);

}  // namespace ui
