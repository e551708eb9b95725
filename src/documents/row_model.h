#pragma once
// The rows of a field tree as plain data: a fill builds a RowList with AddNode,
// and the window, the dump and the search all read the same list. Nothing here
// knows about windows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/document_records.h"

namespace zentrova {

struct Row {
  TNodeRec Rec;
  std::vector<std::unique_ptr<Row>> Children;
  bool Expanded = false;
  bool MultiLine = true;  // texts wrap and the row grows with them
};

// Rows of these kinds never wrap; every other row is multi-line.
constexpr bool isMultiLineRow(TNodeType type) { return !isSingleLineKind(type); }

class RowList {
 public:
  // Appends a row as the last child of AParentNode (a top-level row when null)
  // and returns it. Rows are held by pointer: a returned row stays valid while
  // more rows are added anywhere in the list.
  Row* AddNode(const std::wstring& AParam, const std::wstring& AVal, const std::wstring& ADescr, TNodeType ANodeType,
               TColor AColor, Row* AParentNode, bool AIsHEX);

  const std::vector<std::unique_ptr<Row>>& rows() const { return rows_; }
  std::vector<std::unique_ptr<Row>>& rows() { return rows_; }
  bool empty() const { return rows_.empty(); }
  void clear() { rows_.clear(); }

  // Pre-order walk; level 0 for top-level rows.
  void forEach(const std::function<void(const Row& row, int level)>& visit) const;

 private:
  std::vector<std::unique_ptr<Row>> rows_;
};

// Rows made in pieces, so that a window shows the first ones before the rest
// exist: each call appends the next top-level rows (with their children) and
// returns whether more remain. Run to the end, the pieces are the whole list.
using RowPieces = std::function<bool(RowList& rows)>;

}  // namespace zentrova
