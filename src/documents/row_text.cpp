/*
 * Renders a row list as indented text through RowList::forEach, one line per row in pre-order.
 */
#include "documents/row_text.h"

namespace zentrova {

namespace {

// Continuation lines of a multi-line value line up under its first line.
std::wstring indentLines(const std::wstring& text, const std::wstring& indent) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Carriage returns are dropped, so a CRLF value breaks lines only at its LF.
    if (text[i] == L'\r') continue;
    out += text[i];
    // Each line break is followed by the indent, so a continuation line starts in the column of
    // the value.
    if (text[i] == L'\n') out += indent;
  }
  return out;
}

}  // namespace

std::wstring RowsToText(const RowList& rows) {
  std::wstring out;
  rows.forEach([&out](const Row& row, int level) {
    // Level 0 is indented two spaces, level 1 four, and so on.
    const std::wstring indent(static_cast<size_t>(level + 1) * 2, L' ');
    std::wstring line = indent + row.Rec.Param;
    // The description goes before the colon unless the row's kind puts it after the value.
    if (!row.Rec.Descr.empty() && !hasValueSideDescription(row.Rec.NodeType)) line += L" (" + row.Rec.Descr + L")";
    line += L": ";
    // The indent is the whole prefix so far: "  Version: " is 11 characters, so a second value
    // line starts 11 spaces in.
    line += indentLines(row.Rec.Val, std::wstring(line.size(), L' '));
    if (!row.Rec.Descr.empty() && hasValueSideDescription(row.Rec.NodeType)) line += L" (" + row.Rec.Descr + L")";
    out += line + L"\n";
  });
  return out;
}

}  // namespace zentrova
