#include "viewer/locale_text_rules.h"

#include <windows.h>

namespace zentrova {

namespace {

void upperCase(std::wstring_view text, std::wstring& out) {
  out.assign(text);
  if (out.empty()) return;
  // Upper-casing maps one UTF-16 unit to one, so the length stays; a failure
  // falls back to the older call, which works in place.
  const int length = static_cast<int>(out.size());
  if (LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, out.data(), length, nullptr,
                    nullptr, 0) != length) {
    out.assign(text);
    CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
  }
}

bool isLetterOrDigit(wchar_t c) {
  WORD type = 0;
  return GetStringTypeW(CT_CTYPE1, &c, 1, &type) && (type & (C1_ALPHA | C1_DIGIT)) != 0;
}

}  // namespace

const TextRules& UserLocaleTextRules() {
  static const TextRules rules{&upperCase, &isLetterOrDigit};
  return rules;
}

}  // namespace zentrova
