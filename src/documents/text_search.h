#pragma once
// Finding a text in the cells of field-tree rows: the comparison (case, whole
// words, hexadecimal digits typed without blanks), the walk over one row list
// from a start cell, and the walk over the other tabs of a file. Every tab is
// searched in the row list its fill builds, so a kind of document is searched
// as soon as it has rows. Nothing here knows about windows: the platform's
// case and character rules come in as TextRules.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documents/row_model.h"

namespace zentrova {

// The platform's text rules for the user's locale.
struct TextRules {
  // Writes the upper-case form of text into out.
  std::function<void(std::wstring_view text, std::wstring& out)> UpperCase;
  std::function<bool(wchar_t c)> IsLetterOrDigit;
};

struct SearchOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool Backwards = false;
};

// A search text prepared once for the comparisons of one search.
class SearchPattern {
 public:
  SearchPattern(std::wstring_view text, const SearchOptions& options, const TextRules& rules);

  // An empty text finds nothing.
  bool empty() const { return text_.empty(); }
  const SearchOptions& options() const { return options_; }

  // The cell's text holds the search text.
  bool Matches(std::wstring_view cell) const;
  // The cell's text holds the search text once blanks are removed from both:
  // "3f0a" finds "3F 0A". A search text of blanks alone never matches here.
  bool MatchesWithoutBlanks(std::wstring_view cell) const;

 private:
  // The cell text as compared: upper-cased unless the case must match.
  std::wstring_view prepare(std::wstring_view cell) const;
  // Whether text[first..last] has no letter or digit directly on either side.
  bool standsAlone(std::wstring_view text, size_t first, size_t last) const;

  SearchOptions options_;
  TextRules rules_;
  std::wstring text_;             // as compared
  std::wstring textWithoutBlanks_;
  mutable std::wstring prepared_;  // buffers reused from cell to cell
  mutable std::wstring stripped_;
  mutable std::vector<size_t> strippedAt_;
};

// One row's searched texts: the caption (column 0) and the value (column 1).
struct SearchRow {
  std::wstring_view Caption;
  std::wstring_view Value;
  bool Hex = false;  // the value is compared a second time without blanks
};

struct CellPosition {
  size_t Row = 0;  // absolute index in pre-order, collapsed rows counted
  int Column = 0;
};

// The rows of a list in pre-order, as the tree shows them once filled. The
// views point into rows, which must outlive them.
void AppendSearchRows(const RowList& rows, std::vector<SearchRow>& out);

// The first cell a search tests in the document on display, from the focused
// cell (focusedColumn below 0: a row without a focused column); nullopt when
// there is none left in the search's direction.
std::optional<CellPosition> StartCell(size_t rowCount, std::optional<size_t> focusedRow, int focusedColumn,
                                      bool backwards);

// Walks the rows from start in the pattern's direction; the first matching cell.
std::optional<CellPosition> SearchRows(std::span<const SearchRow> rows, const SearchPattern& pattern,
                                       CellPosition start);
// Walks all rows: forward from the first caption, backwards from the last value.
std::optional<CellPosition> SearchRows(std::span<const SearchRow> rows, const SearchPattern& pattern);

struct TabHit {
  int32_t Tab = 0;
  CellPosition Cell;
};

// Builds a tab's row list; what the tree fill of that tab would add.
using TabRowsBuilder = std::function<void(int32_t tab, RowList& rows)>;

// Searches the tabs after currentTab (before it, backwards) in turn, each in
// a row list built for the search and dropped after it; no wrap-around.
std::optional<TabHit> SearchOtherTabs(int32_t currentTab, int32_t tabCount, const SearchPattern& pattern,
                                      const TabRowsBuilder& buildRows);

}  // namespace zentrova
