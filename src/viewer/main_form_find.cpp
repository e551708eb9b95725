// The host's search in the viewer window: the document on display as its tree
// holds it now, then the other tabs in their row lists; a hit is focused.

#include <vector>

#include "documents/tab_rows.h"
#include "documents/text_search.h"
#include "viewer/clock.h"
#include "viewer/locale_text_rules.h"
#include "viewer/main_form.h"

namespace zentrova {

namespace {

// wParam of the cell query: what the answer is.
enum CellQuery : WPARAM {
  kSelectedTab = 0,
  kFocusedRow = 1,
  kFocusedColumn = 2,
  kSelectedRows = 3,
  kDpi = 4,
  kHeaderHeight = 5,
  kFocusedRowHeight = 6,
};

}  // namespace

UINT CellQueryMessage() {
  static const UINT message = RegisterWindowMessageW(L"Zentrova.CellQuery");
  return message;
}

bool TMainForm::Find(const std::wstring& SearchStr, bool flMatchCase, bool flWholeWord, bool flBackwards) {
  const SearchPattern pattern(SearchStr, {.MatchCase = flMatchCase, .WholeWord = flWholeWord, .Backwards = flBackwards},
                              UserLocaleTextRules());
  if (pattern.empty()) return false;
  completeShownRows();

  // The rows the tree holds now: rows added after the fill are searched too.
  std::vector<ui::VNode*> nodes;
  std::vector<SearchRow> rows;
  std::optional<size_t> focusedRow;
  for (ui::VNode* node = CertVT.getFirst(); node; node = CertVT.getNext(node)) {
    if (node == CertVT.focusedNode()) focusedRow = nodes.size();
    nodes.push_back(node);
    const TNodeRec* rec = CertVT.getData<TNodeRec>(node);
    rows.push_back(rec ? SearchRow{rec->Param, rec->Val, isHexRow(*rec)} : SearchRow{});
  }
  if (const auto start = StartCell(rows.size(), focusedRow, CertVT.focusedColumn(), flBackwards)) {
    if (const auto hit = SearchRows(rows, pattern, *start)) {
      FocusFoundCell(nodes[hit->Row], hit->Column);
      return true;
    }
  }

  const asn::DateTime now = NowLocal();
  const auto hit = SearchOtherTabs(TabControl.selected(), tabCount(Counts()), pattern,
                                   [this, now](int32_t tab, RowList& list) {
                                     buildTabRows(list, *this, tab, {.now = now, .ShowSignValue = Settings.ShowSignValue});
                                   });
  if (!hit) return false;
  ChooseTab(hit->Tab);
  completeShownRows();  // the hit may lie in rows still to come
  ui::VNode* node = CertVT.getFirst();
  for (size_t index = 0; node && index < hit->Cell.Row; ++index) node = CertVT.getNext(node);
  // The tree was filled by the builder that made the searched list, so the hit's
  // place in it is the same; a tree with fewer rows has nothing to focus.
  if (!node) return false;
  FocusFoundCell(node, hit->Cell.Column);
  return true;
}

void TMainForm::FocusFoundCell(ui::VNode* node, int column) {
  // A freshly filled tree scrolls to the top on its first paint: paint now, so
  // that this does not undo the scrolling to the hit. Painting directly rather
  // than running the message queue keeps a queued release from destroying the
  // window under the search.
  if (!flTreePainted && CertVT.handle()) UpdateWindow(CertVT.handle());
  CertVT.clearSelection();
  CertVT.setFocus(node, column);
  CertVT.setSelected(node, true);
  CertVT.scrollIntoView(node);
}

LRESULT TMainForm::AnswerCellQuery(WPARAM what) {
  switch (what) {
    case kSelectedTab:
      return TabControl.selected();
    case kFocusedRow: {
      ui::VNode* focused = CertVT.focusedNode();
      if (!focused) return -1;
      LRESULT index = 0;
      for (ui::VNode* node = CertVT.getFirst(); node && node != focused; node = CertVT.getNext(node)) ++index;
      return index;
    }
    case kFocusedColumn:
      return CertVT.focusedNode() ? CertVT.focusedColumn() : -1;
    case kSelectedRows: {
      LRESULT count = 0;
      for (ui::VNode* node = CertVT.getFirst(); node; node = CertVT.getNext(node)) count += node->isSelected() ? 1 : 0;
      return count;
    }
    case kDpi:
      return Dpi();
    case kHeaderHeight:
      return CertVT.headerHeight();
    case kFocusedRowHeight: {
      ui::VNode* focused = CertVT.focusedNode();
      return focused ? CertVT.nodeHeight(focused) : -1;
    }
    default:
      return -1;
  }
}

}  // namespace zentrova
