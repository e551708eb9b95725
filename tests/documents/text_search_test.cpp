#include "documents/text_search.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <map>

#include "crypto/base64.h"
#include "documents/documents_support.h"
#include "documents/list_rows.h"
#include "documents/list_thumbprints.h"
#include "documents/tab_rows.h"
#include "support/large_list.h"

using namespace zentrova;

namespace {

// Rules that know ASCII and a few Latin letters: the walks and the comparison
// are tested here, the platform's rules in the window's tests.
TextRules testRules() {
  TextRules rules;
  rules.UpperCase = [](std::wstring_view text, std::wstring& out) {
    out.assign(text);
    for (wchar_t& c : out) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
      if (c == L'\u00E4') c = L'\u00C4';
    }
  };
  rules.IsLetterOrDigit = [](wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c >= 0xC0;
  };
  return rules;
}

SearchPattern pattern(std::wstring_view text, SearchOptions options = {}) {
  return SearchPattern(text, options, testRules());
}

struct MatchCase {
  const wchar_t* text;
  SearchOptions options;
  const wchar_t* cell;
  bool plain;          // Matches
  bool withoutBlanks;  // MatchesWithoutBlanks
};

TEST(TextSearch, ComparesCellTexts) {
  const SearchOptions none{};
  const SearchOptions caseSensitive{.MatchCase = true};
  const SearchOptions wholeWord{.WholeWord = true};
  const MatchCase cases[] = {
      {L"issuer", none, L"Issuer", true, true},
      {L"issuer", caseSensitive, L"Issuer", false, false},
      {L"Issuer", caseSensitive, L"Issuer", true, true},
      {L"\u00E4rger", none, L"\u00C4RGER", true, true},
      {L"", none, L"anything", false, false},
      // Blanks alone: any cell with a blank, never in the blank-free test.
      {L" ", none, L"A B", true, false},
      {L"  ", none, L"A B", false, false},
      // Hexadecimal digits typed without blanks.
      {L"0a1b", none, L"FF 0A 1B 2C", false, true},
      {L"0a 1b", none, L"FF 0A1B 2C", false, true},
      {L"0a1b", none, L"FF 0A\t1B 2C", false, false},  // only U+0020 is removed
      {L"0a1b", caseSensitive, L"FF 0A 1B 2C", false, false},
      // Whole words: no letter or digit directly before or after the hit.
      {L"ca", wholeWord, L"Test CA", true, true},
      {L"ca", wholeWord, L"CAT", false, false},
      {L"ca", wholeWord, L"CAT, CA-1", true, true},  // a later occurrence stands alone
      {L"ca", wholeWord, L"(CA)", true, true},
      {L"0a1b", wholeWord, L"FF 0A 1B 2C", false, true},
      {L"a1b2", wholeWord, L"F0 A1 B2 C3", false, true},   // whole bytes
      {L"0a1b", wholeWord, L"F0 A1 B2 C3", false, false},  // across bytes
      {L"0a1b", none, L"F0 A1 B2 C3", false, true},
      {L"0a1b", wholeWord, L"0A 1B", false, true},
  };
  for (const MatchCase& c : cases) {
    const SearchPattern p = pattern(c.text, c.options);
    EXPECT_EQ(p.Matches(c.cell), c.plain) << "'" << std::wstring(c.text) << "' in '" << c.cell << "'";
    EXPECT_EQ(p.MatchesWithoutBlanks(c.cell), c.withoutBlanks)
        << "'" << std::wstring(c.text) << "' without blanks in '" << c.cell << "'";
  }
}

// Row 0 "Serial number" (hex), row 1 "Issuer" with children 2 "CN" and 3 "O",
// row 4 "Key" (hex).
RowList sampleRows() {
  RowList rows;
  rows.AddNode(L"Serial number", L"01 A2 B3 C4", L"", ntHex, 0, nullptr, false);
  Row* issuer = rows.AddNode(L"Issuer", L"CN = Example CA, O = Example", L"", ntGeneral, 0, nullptr, false);
  rows.AddNode(L"CN", L"Example CA", L"", ntSingleLine, 0, issuer, false);
  rows.AddNode(L"O", L"Example", L"", ntSingleLine, 0, issuer, false);
  rows.AddNode(L"Key", L"30 82 01 0A", L"", ntGeneral, 0, nullptr, true);
  return rows;
}

TEST(TextSearch, RowListsArePreOrderWithHexMarking) {
  const RowList rows = sampleRows();
  std::vector<SearchRow> cells;
  AppendSearchRows(rows, cells);
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[2].Caption, L"CN");
  EXPECT_EQ(cells[3].Value, L"Example");
  EXPECT_TRUE(cells[0].Hex);   // ntHex
  EXPECT_TRUE(cells[4].Hex);   // flagged
  EXPECT_FALSE(cells[1].Hex);
}

TEST(TextSearch, StartCellFollowsTheFocus) {
  struct Case {
    std::optional<size_t> row;
    int column;
    bool backwards;
    std::optional<CellPosition> start;
  };
  const Case cases[] = {
      {std::nullopt, 0, false, CellPosition{0, 0}},
      {std::nullopt, 0, true, CellPosition{4, 1}},
      {2, -1, false, CellPosition{2, 0}},
      {2, -1, true, CellPosition{2, 1}},
      {2, 0, false, CellPosition{2, 1}},
      {2, 1, false, CellPosition{3, 0}},
      {2, 1, true, CellPosition{2, 0}},
      {2, 0, true, CellPosition{1, 1}},
      {4, 1, false, std::nullopt},  // past the last cell
      {0, 0, true, std::nullopt},   // before the first cell
  };
  for (const Case& c : cases) {
    const auto start = StartCell(5, c.row, c.column, c.backwards);
    ASSERT_EQ(start.has_value(), c.start.has_value());
    if (start) {
      EXPECT_EQ(start->Row, c.start->Row);
      EXPECT_EQ(start->Column, c.start->Column);
    }
  }
  EXPECT_FALSE(StartCell(0, std::nullopt, 0, false));
}

TEST(TextSearch, WalksRowsFromTheFocusedCell) {
  const RowList list = sampleRows();
  std::vector<SearchRow> rows;
  AppendSearchRows(list, rows);
  const auto cellOf = [](std::optional<CellPosition> hit) {
    return hit ? std::make_pair(static_cast<int>(hit->Row), hit->Column) : std::make_pair(-1, -1);
  };
  using P = std::pair<int, int>;

  // Caption then value of one row: "CN" in the caption and the value of row 2
  // comes after the issuer's value.
  const SearchPattern cn = pattern(L"cn");
  EXPECT_EQ(cellOf(SearchRows(rows, cn)), P(1, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, cn, *StartCell(5, 1, 1, false))), P(2, 0));
  EXPECT_EQ(cellOf(SearchRows(rows, cn, *StartCell(5, 2, 0, false))), P(-1, -1));

  const SearchPattern example = pattern(L"example");
  EXPECT_EQ(cellOf(SearchRows(rows, example, *StartCell(5, 2, 0, false))), P(2, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, example, *StartCell(5, 2, 1, false))), P(3, 1));

  // Backwards: value, then caption, then the previous row's value.
  const SearchPattern exampleBack = pattern(L"example", {.Backwards = true});
  EXPECT_EQ(cellOf(SearchRows(rows, exampleBack)), P(3, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, exampleBack, *StartCell(5, 3, 1, true))), P(2, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L"o", {.WholeWord = true, .Backwards = true}), CellPosition{3, 1})),
            P(3, 0));

  // Hexadecimal rows, with blanks and without, before the next caption.
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L"a2b3"))), P(0, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L"82010a"))), P(4, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L"82010a", {.WholeWord = true}))), P(4, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L"CA", {.WholeWord = true}))), P(1, 1));
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L"xample", {.WholeWord = true}))), P(-1, -1));
  EXPECT_EQ(cellOf(SearchRows(rows, pattern(L""))), P(-1, -1));
}

TEST(TextSearch, WalksOtherTabsInOrderWithoutWrapping) {
  // Tab t holds rows "Tab t" / "value t"; tab 3 has 300 rows, the last a hex row.
  std::vector<int32_t> built;
  const TabRowsBuilder build = [&built](int32_t tab, RowList& rows) {
    built.push_back(tab);
    rows.AddNode(L"Tab " + std::to_wstring(tab), L"value " + std::to_wstring(tab), L"", ntGeneral, 0, nullptr,
                 false);
    if (tab == 3) {
      Row* group = rows.AddNode(L"Group", L"", L"", ntGeneral, 0, nullptr, false);
      for (int i = 0; i < 297; ++i) rows.AddNode(L"Row", L"", L"", ntGeneral, 0, group, false);
      rows.AddNode(L"Thumbprint", L"DE AD BE EF", L"", ntHex, 0, nullptr, false);
    }
  };
  const auto hitOf = [](std::optional<TabHit> hit) {
    return hit ? std::make_tuple(hit->Tab, static_cast<int>(hit->Cell.Row), hit->Cell.Column)
               : std::make_tuple(-1, -1, -1);
  };
  using T = std::tuple<int32_t, int, int>;

  EXPECT_EQ(hitOf(SearchOtherTabs(0, 4, pattern(L"value 2"), build)), T(2, 0, 1));
  EXPECT_EQ(built, (std::vector<int32_t>{1, 2}));  // stops at the first hit

  built.clear();
  EXPECT_EQ(hitOf(SearchOtherTabs(3, 4, pattern(L"tab 1", {.Backwards = true}), build)), T(1, 0, 0));
  EXPECT_EQ(built, (std::vector<int32_t>{2, 1}));

  // Every hexadecimal row, however far down.
  EXPECT_EQ(hitOf(SearchOtherTabs(0, 4, pattern(L"deadbeef"), build)), T(3, 299, 1));
  EXPECT_EQ(hitOf(SearchOtherTabs(0, 4, pattern(L"eadb", {.WholeWord = true}), build)), T(-1, -1, -1));

  // No wrap-around in either direction.
  EXPECT_EQ(hitOf(SearchOtherTabs(2, 4, pattern(L"tab 1"), build)), T(-1, -1, -1));
  EXPECT_EQ(hitOf(SearchOtherTabs(1, 4, pattern(L"tab 3", {.Backwards = true}), build)), T(-1, -1, -1));
  EXPECT_EQ(hitOf(SearchOtherTabs(-1, 4, pattern(L"tab 0"), build)), T(0, 0, 0));
}

}  // namespace

namespace {

// The value of the first row with the caption; "(no row)" when there is none.
std::wstring rowValue(const RowList& rows, const wchar_t* caption) {
  const Row* row = documents_testing::findRow(rows, caption);
  return row ? row->Rec.Val : L"(no row)";
}

}  // namespace

TEST(TextSearch, ThumbprintsOfAListNotYetShownAreFoundBeforeAnyWorkerComputedThem) {
  // Two lists past the size whose thumbprints wait for a worker.
  const std::vector<uint8_t> small = documents_testing::readFixture("crl_two_entries_reason.der");
  const std::vector<uint8_t> first = testing_support::withLongSignature(small, kThumbprintsAtOnceBytes + 4096);
  const std::vector<uint8_t> second = testing_support::withLongSignature(small, kThumbprintsAtOnceBytes + 8192, 13);
  const std::string pem = crypto::pemEncode("X509 CRL", first) + crypto::pemEncode("X509 CRL", second);
  LoadSettings settings;
  const auto documents =
      documents_testing::loadBytes(std::vector<uint8_t>(pem.begin(), pem.end()), L"two.pem", settings);
  ASSERT_EQ(documents->CRLList.size(), 2u);
  ASSERT_TRUE(documents->CRLList[1]->Thumbprints.Pending());
  const ThumbprintTexts direct = ComputeThumbprintTexts(second);

  // The tree's fill of the list on display shows the placeholder and computes nothing.
  RowList shown;
  BuildCRLRows(shown, *documents->CRLList[0], *documents, PendingThumbprints::ShowComputing);
  EXPECT_EQ(rowValue(shown, kSHA1ThumbprintCaption), kComputing);
  EXPECT_TRUE(documents->CRLList[0]->Thumbprints.Pending());

  // Every other reader of a tab's rows gets the texts.
  const TabRowsBuilder build = [&](int32_t tab, RowList& rows) { buildTabRows(rows, *documents, tab, {.now = 0}); };
  std::wstring typed = direct.SHA1HASH;
  std::erase(typed, L' ');
  const std::optional<TabHit> hit = SearchOtherTabs(0, 2, pattern(typed), build);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Tab, 1);
  EXPECT_EQ(hit->Cell.Column, 1);
  RowList rows;
  build(1, rows);
  EXPECT_EQ(rowValue(rows, kSHA1ThumbprintCaption), direct.SHA1HASH);
  EXPECT_EQ(rowValue(rows, kMD5ThumbprintCaption), direct.MD5HASH);
}
