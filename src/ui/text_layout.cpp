#include "ui/text_layout.h"

#include <algorithm>

namespace ui {

int textWidth(HDC dc, std::wstring_view text) {
  if (text.empty()) return 0;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int lineHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Wraps one paragraph (no line ends in it).
void wrapParagraph(HDC dc, std::wstring_view text, size_t offset, int maxWidth, std::vector<TextLine>& lines) {
  size_t pos = 0;
  while (true) {
    std::wstring_view rest = text.substr(pos);
    int fit = 0;
    SIZE size{};
    // Measure a piece a line could hold, not the whole rest: a long value
    // would otherwise cost its length once per line.
    size_t chunk = std::min(rest.size(), std::max<size_t>(64, static_cast<size_t>(std::max(maxWidth, 0)) / 2 + 2));
    while (true) {
      GetTextExtentExPointW(dc, rest.data(), static_cast<int>(chunk), std::max(maxWidth, 0), &fit, nullptr, &size);
      if (static_cast<size_t>(fit) < chunk || chunk == rest.size()) break;
      chunk = std::min(rest.size(), chunk * 2);
    }
    if (static_cast<size_t>(fit) >= rest.size()) {
      lines.push_back({offset + pos, rest.size(), size.cx});
      return;
    }
    size_t take = static_cast<size_t>(fit);
    size_t next;
    // The last blank inside what fits (or just after it) ends the line there.
    size_t blank = std::wstring_view::npos;
    for (size_t i = take + 1; i-- > 0;) {
      if (i < rest.size() && isBlank(rest[i])) {
        blank = i;
        break;
      }
    }
    if (blank != std::wstring_view::npos && blank > 0) {
      take = blank;
      while (take > 0 && isBlank(rest[take - 1])) --take;
      next = blank;
      while (next < rest.size() && isBlank(rest[next])) ++next;
      if (take == 0) {  // only blanks fit: skip them
        pos += next;
        continue;
      }
    } else {
      take = std::max<size_t>(take, 1);  // a line never stays empty: no endless loop
      next = take;
    }
    lines.push_back({offset + pos, take, textWidth(dc, rest.substr(0, take))});
    pos += next;
    if (pos >= text.size()) return;
  }
}

}  // namespace

std::vector<TextLine> wrapText(HDC dc, std::wstring_view text, int maxWidth) {
  std::vector<TextLine> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find_first_of(L"\r\n", start);
    const size_t stop = end == std::wstring_view::npos ? text.size() : end;
    wrapParagraph(dc, text.substr(start, stop - start), start, maxWidth, lines);
    if (end == std::wstring_view::npos) break;
    start = end + 1;
    if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
  }
  return lines;
}

int wrappedTextHeight(HDC dc, std::wstring_view text, int maxWidth) {
  return static_cast<int>(wrapText(dc, text, maxWidth).size()) * lineHeight(dc);
}

}  // namespace ui
