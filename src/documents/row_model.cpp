/*
 * Builds and walks the row tree. AddNode creates each row, owned by its parent's Children or by
 * the top-level list, and forEach visits every row in pre-order with its depth.
 */
#include "documents/row_model.h"

namespace zentrova {

Row* RowList::AddNode(const std::wstring& AParam, const std::wstring& AVal, const std::wstring& ADescr,
                      TNodeType ANodeType, TColor AColor, Row* AParentNode, bool AIsHEX) {
  auto row = std::make_unique<Row>();
  row->Rec.Param = AParam;
  row->Rec.Val = AVal;
  row->Rec.Descr = ADescr;
  row->Rec.NodeType = ANodeType;
  row->Rec.Color = AColor;
  row->Rec.IsHEX = AIsHEX;
  // Whether the row wraps is fixed here from its kind.
  row->MultiLine = isMultiLineRow(ANodeType);
  Row* raw = row.get();
  (AParentNode ? AParentNode->Children : rows_).push_back(std::move(row));
  return raw;
}

namespace {

void walk(const std::vector<std::unique_ptr<Row>>& rows, int level,
          const std::function<void(const Row& row, int level)>& visit) {
  for (const auto& row : rows) {
    visit(*row, level);
    // Children are visited right after their parent, one level deeper.
    walk(row->Children, level + 1, visit);
  }
}

}  // namespace

void RowList::forEach(const std::function<void(const Row& row, int level)>& visit) const { walk(rows_, 0, visit); }

}  // namespace zentrova
