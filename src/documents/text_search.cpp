/*
 * Finds a search text in the caption and value cells of field-tree rows. A SearchPattern cases its
 * text once, then cases each cell into its own mutable buffers on every comparison, so one pattern
 * serves one search at a time. AppendSearchRows flattens a RowList into SearchRow views. StartCell
 * picks the cell after the focused one. SearchRows walks rows caption then value, or value then
 * caption going backwards. SearchOtherTabs builds and searches each following tab in turn until
 * one hits.
 */
#include "documents/text_search.h"

namespace zentrova {

namespace {

constexpr wchar_t kBlank = L' ';

// Drops only the space character; tabs and other whitespace stay. Used for the pattern's
// blank-free form.
std::wstring withoutBlanks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text)
    if (c != kBlank) out.push_back(c);
  return out;
}

}  // namespace

// The pattern is upper-cased with the same rule that prepare applies to each cell, so both sides
// compare in one case. textWithoutBlanks_ is taken from the already-cased text_.
SearchPattern::SearchPattern(std::wstring_view text, const SearchOptions& options, const TextRules& rules)
    : options_(options), rules_(rules) {
  if (options_.MatchCase) {
    text_.assign(text);
  } else {
    rules_.UpperCase(text, text_);
  }
  textWithoutBlanks_ = withoutBlanks(text_);
}

std::wstring_view SearchPattern::prepare(std::wstring_view cell) const {
  // With MatchCase the cell's own view is returned and nothing is copied. Otherwise the result
  // views prepared_, which holds only until the next prepare call on this pattern.
  if (options_.MatchCase) return cell;
  rules_.UpperCase(cell, prepared_);
  return prepared_;
}

// first and last are inclusive, and either end of the text counts as a boundary. Example: "AB" at
// 2..3 in "x AB-y" has a blank before it and '-' after it, so it stands alone.
bool SearchPattern::standsAlone(std::wstring_view text, size_t first, size_t last) const {
  if (first > 0 && rules_.IsLetterOrDigit(text[first - 1])) return false;
  if (last + 1 < text.size() && rules_.IsLetterOrDigit(text[last + 1])) return false;
  return true;
}

bool SearchPattern::Matches(std::wstring_view cell) const {
  if (text_.empty() || cell.size() < text_.size()) return false;
  const std::wstring_view prepared = prepare(cell);
  // Each find restarts one past the previous hit, so overlapping occurrences are tried too. With
  // WholeWord, "AA" in "AAA AA" fails at 0 and 1 (letters beside it) and succeeds at 4.
  for (size_t at = prepared.find(text_); at != std::wstring_view::npos; at = prepared.find(text_, at + 1)) {
    if (!options_.WholeWord || standsAlone(prepared, at, at + text_.size() - 1)) return true;
  }
  return false;
}

bool SearchPattern::MatchesWithoutBlanks(std::wstring_view cell) const {
  if (textWithoutBlanks_.empty() || cell.size() < textWithoutBlanks_.size()) return false;
  const std::wstring_view prepared = prepare(cell);
  // stripped_ holds the cell's non-blank characters, and strippedAt_ holds each one's index in
  // prepared, so a hit in stripped maps back to the shown text. Example: "3F 0A" gives "3F0A" with
  // {0,1,3,4}; a hit at 0 spans prepared 0..4.
  stripped_.clear();
  strippedAt_.clear();
  for (size_t i = 0; i < prepared.size(); ++i) {
    if (prepared[i] == kBlank) continue;
    stripped_.push_back(prepared[i]);
    strippedAt_.push_back(i);
  }
  const std::wstring_view stripped = stripped_;
  const size_t length = textWithoutBlanks_.size();
  for (size_t at = stripped.find(textWithoutBlanks_); at != std::wstring_view::npos;
       at = stripped.find(textWithoutBlanks_, at + 1)) {
    // Whole words are judged in the text as shown: "0A1B" stands alone in
    // "FF 0A 1B 2C" (blanks around it) but not in "F0 A1 B2" (digits around it).
    if (!options_.WholeWord || standsAlone(prepared, strippedAt_[at], strippedAt_[at + length - 1])) return true;
  }
  return false;
}

void AppendSearchRows(const RowList& rows, std::vector<SearchRow>& out) {
  // The views point into each row's Param and Val strings; the row index passed by forEach is not
  // used.
  rows.forEach([&out](const Row& row, int) { out.push_back({row.Rec.Param, row.Rec.Val, isHexRow(row.Rec)}); });
}

// Forward from row 3: column 0 gives row 3 column 1, and column 1 gives row 4 column 0, or nullopt
// on the last row. A missing or out-of-range focused row restarts from the list's first caption,
// or from its last value going backwards.
std::optional<CellPosition> StartCell(size_t rowCount, std::optional<size_t> focusedRow, int focusedColumn,
                                      bool backwards) {
  if (rowCount == 0) return std::nullopt;
  if (!focusedRow || *focusedRow >= rowCount) {
    return backwards ? CellPosition{rowCount - 1, 1} : CellPosition{0, 0};
  }
  const size_t row = *focusedRow;
  if (focusedColumn < 0) return CellPosition{row, backwards ? 1 : 0};
  if (!backwards) {
    if (focusedColumn == 0) return CellPosition{row, 1};
    if (row + 1 < rowCount) return CellPosition{row + 1, 0};
    return std::nullopt;
  }
  if (focusedColumn >= 1) return CellPosition{row, 0};
  if (row > 0) return CellPosition{row - 1, 1};
  return std::nullopt;
}

namespace {

// The blank-free comparison is tried only for hex rows, and only after the plain one fails.
bool valueMatches(const SearchRow& row, const SearchPattern& pattern) {
  return pattern.Matches(row.Value) || (row.Hex && pattern.MatchesWithoutBlanks(row.Value));
}

}  // namespace

std::optional<CellPosition> SearchRows(std::span<const SearchRow> rows, const SearchPattern& pattern,
                                       CellPosition start) {
  // A start past the rows finds nothing rather than being clamped.
  if (pattern.empty() || start.Row >= rows.size()) return std::nullopt;
  if (!pattern.options().Backwards) {
    for (size_t i = start.Row; i < rows.size(); ++i) {
      // Only the start row's caption can be skipped, when the start is its value; every later row
      // is tested caption first.
      const bool fromCaption = i != start.Row || start.Column <= 0;
      if (fromCaption && pattern.Matches(rows[i].Caption)) return CellPosition{i, 0};
      if (valueMatches(rows[i], pattern)) return CellPosition{i, 1};
    }
    return std::nullopt;
  }
  // i-- > 0 visits start.Row down to 0 without unsigned wrap-around: a start row of 2 visits 2, 1
  // and 0.
  for (size_t i = start.Row + 1; i-- > 0;) {
    // Going backwards the caption comes after the value, so on the start row the caption is always
    // tested and the value only when the start is in column 1.
    const bool fromValue = i != start.Row || start.Column >= 1;
    if (fromValue && valueMatches(rows[i], pattern)) return CellPosition{i, 1};
    if (pattern.Matches(rows[i].Caption)) return CellPosition{i, 0};
  }
  return std::nullopt;
}

std::optional<CellPosition> SearchRows(std::span<const SearchRow> rows, const SearchPattern& pattern) {
  if (rows.empty()) return std::nullopt;
  return SearchRows(rows, pattern,
                    pattern.options().Backwards ? CellPosition{rows.size() - 1, 1} : CellPosition{0, 0});
}

// Steps from currentTab plus or minus one and stops at either end without wrapping. A tabCount of
// 0 searches nothing.
std::optional<TabHit> SearchOtherTabs(int32_t currentTab, int32_t tabCount, const SearchPattern& pattern,
                                      const TabRowsBuilder& buildRows) {
  if (pattern.empty()) return std::nullopt;
  const bool backwards = pattern.options().Backwards;
  const int32_t step = backwards ? -1 : 1;
  std::vector<SearchRow> cells;
  for (int32_t tab = currentTab + step; tab >= 0 && tab < tabCount; tab += step) {
    // Declared in the loop, so each tab's rows are dropped after its search. cells is cleared
    // first because its views point into the previous tab's rows.
    RowList rows;
    buildRows(tab, rows);
    cells.clear();
    AppendSearchRows(rows, cells);
    // The hit's cell indexes that tab's freshly built list, which is searched from its start, or
    // from its end going backwards.
    if (auto hit = SearchRows(cells, pattern)) return TabHit{tab, *hit};
  }
  return std::nullopt;
}

}  // namespace zentrova
