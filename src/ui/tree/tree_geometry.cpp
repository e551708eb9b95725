/*
 * Places columns from the column list, its display order and a sideways offset: the leading run of
 * fixed columns keeps its content position, and every later column shifts left by the offset. Hit
 * tests start each column at clipLeft, so a scrolled column counts only where it shows to the
 * right of the fixed area.
 */
#include "ui/tree/tree_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

int ColumnLayout::contentWidth() const {
  int width = 0;
  for (const auto& column : columns_) width += column.width;
  return width;
}

int ColumnLayout::columnLeft(int column) const {
  int x = 0;
  for (int index : order_) {
    if (index == column) return x;
    x += columns_[index].width;
  }
  // A column missing from order gets the total width of the ordered columns.
  return x;
}

bool ColumnLayout::isFixed(int column) const {
  for (int index : order_) {
    if (!columns_[index].fixed) return false;
    if (index == column) return true;
  }
  return false;
}

int ColumnLayout::fixedWidth() const {
  int width = 0;
  for (int index : order_) {
    if (!columns_[index].fixed) break;
    width += columns_[index].width;
  }
  return width;
}

int ColumnLayout::columnX(int column) const { return columnLeft(column) - (isFixed(column) ? 0 : offsetX_); }

int ColumnLayout::clipLeft(int column) const {
  const int x = columnX(column);
  return isFixed(column) ? x : std::max(x, fixedWidth());
}

int ColumnLayout::columnAt(int x) const {
  for (int index : order_)
    if (x >= clipLeft(index) && x < columnX(index) + columns_[index].width) return index;
  return -1;
}

int ColumnLayout::dividerAt(int x, int slop) const {
  const int fixed = fixedWidth();
  for (int column : order_) {
    const int right = columnX(column) + columns_[column].width;
    // A scrolled column whose right edge lies under the fixed columns has a hidden divider, which
    // cannot be grabbed.
    if (!isFixed(column) && right <= fixed) continue;
    if (std::abs(x - right) <= slop && columns_[column].resizable) return column;
  }
  return -1;
}

CellBox cellBox(const Box& cell, int level, bool mainColumn, const CellMetrics& metrics) {
  CellBox box;
  box.cell = cell;
  box.contentLeft = cell.left;
  if (mainColumn) {
    // Only the main column indents. Level 2 with indentRoots off and the default metrics gives
    // contentLeft = left + 4 + 2 * 18 = left + 40, with text starting at left + 44.
    box.steps = level + (metrics.indentRoots ? 1 : 0);
    box.contentLeft += metrics.cellMargin + box.steps * metrics.indent;
  }
  box.text = {box.contentLeft + metrics.textMargin, cell.top,
              cell.right - metrics.textMargin - (metrics.vertGridLines ? 1 : 0),
              cell.bottom - (metrics.horzGridLines ? 1 : 0)};
  return box;
}

}  // namespace ui
