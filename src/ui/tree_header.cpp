/*
 * Draws the header band of column captions and turns left-button presses on it into one of three
 * gestures. mouseDown picks Resizing over a draggable divider or Pressing over a column, and
 * captures the mouse. mouseMove resizes live, or turns a press into Dragging once it has moved far
 * enough. mouseUp releases the capture and then either moves the dragged column or treats the
 * press as a click that may sort and reports OnHeaderClick. column_, startX_ and startWidth_ hold
 * the gesture's anchor between these calls, and cancel drops the gesture when the capture is lost.
 */
#include "ui/tree_header.h"

#include <algorithm>
#include <cstdlib>

#include "ui/gdi.h"
#include "ui/virtual_tree.h"

namespace ui {

namespace {

// Both values are 96-dpi design pixels, scaled at use. The first is the slop given to dividerAt
// when finding a divider under x. The second is how far a press must move sideways before it
// becomes a column drag.
constexpr int kDividerSlop = 3;
constexpr int kDragThreshold = 4;

}  // namespace

int TreeHeader::height() const {
  if (!tree_.options.showHeader) return 0;
  // With the default 13-pixel font this is max(21, 17) = 21 design pixels, so 17 is a floor for
  // small fonts. The height is zero when the header is hidden, and paint and showsSizeCursor rely
  // on that.
  return tree_.scaled(std::max(tree_.headerFontHeight + 8, 17));
}

void TreeHeader::paint(HDC dc, int clientWidth) {
  const int band = height();
  if (band == 0) return;
  fillSolid(dc, RECT{0, 0, clientWidth, band}, tree_.colors.headerBackground);
  SelectedObject font(dc, tree_.font(tree_.headerFontName, tree_.headerFontHeight, tree_.headerFontBold));
  SetTextColor(dc, tree_.colors.headerText);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const ColumnLayout layout = tree_.columnLayout();
  const int fixed = layout.fixedWidth();
  for (int column : tree_.columnOrder) {
    const TreeColumn& c = tree_.columns[column];
    const int x = layout.columnX(column);
    // A scrolling column lying wholly left of the fixed area is hidden under it and is skipped. A
    // column partly under it is drawn clipped to the right of that area, and SavedDC restores the
    // clip before the next column.
    if (!layout.isFixed(column) && x + c.width <= fixed) continue;
    SavedDC saved(dc);
    if (!layout.isFixed(column)) IntersectClipRect(dc, fixed, 0, clientWidth, band);
    RECT cell{x, 0, x + c.width, band};
    fillSolid(dc, RECT{cell.left, 0, cell.left + 1, band}, light);
    fillSolid(dc, RECT{cell.right - 1, 0, cell.right, band}, shadow);
    const int margin = tree_.scaled(4);
    RECT caption{cell.left + margin, 0, cell.right - margin, band - 1};
    const bool sorted = tree_.options.showSortGlyphs && tree_.sortColumn == column;
    if (sorted) caption.right -= tree_.scaled(12);
    drawTextLine(dc, c.caption, caption, c.captionAlignment);
    if (sorted) {
      // A small triangle: up for ascending, down for descending.
      const int cx = cell.right - tree_.scaled(10);
      const int cy = band / 2;
      const int rows = tree_.scaled(4);
      for (int i = 0; i < rows; ++i) {
        // Row i is 2i+1 pixels wide. With rows = 4, ascending puts rows 0..3 at cy-2..cy+1, widest
        // at the bottom, so the triangle points up. Descending puts them at cy+1 down to cy-2,
        // widest at the top, so it points down.
        const int rowY = tree_.sortDirection == SortDirection::Ascending ? cy - rows / 2 + i : cy + rows / 4 - i;
        fillSolid(dc, RECT{cx - i, rowY, cx + i + 1, rowY + 1}, shadow);
      }
    }
  }
  fillSolid(dc, RECT{0, band - 1, clientWidth, band}, shadow);
}

int TreeHeader::draggableDividerAt(int x) const {
  const int divider = tree_.columnLayout().dividerAt(x, tree_.scaled(kDividerSlop));
  // The auto-size column's right edge follows the window, not the mouse.
  if (divider >= 0 && tree_.options.autoResize && divider == tree_.autoSizeColumn) return -1;
  return divider;
}

bool TreeHeader::showsSizeCursor(POINT client) const {
  return action_ == Action::Resizing || (client.y < height() && draggableDividerAt(client.x) >= 0);
}

void TreeHeader::mouseDown(POINT pt) {
  const int divider = draggableDividerAt(pt.x);
  if (divider >= 0) {
    action_ = Action::Resizing;
    column_ = divider;
    startWidth_ = tree_.columns[divider].width;
  } else {
    column_ = tree_.columnAt(pt.x);
    if (column_ < 0) return;
    action_ = Action::Pressing;
  }
  startX_ = pt.x;
  SetCapture(tree_.handle());
}

bool TreeHeader::mouseMove(POINT pt, WPARAM buttons) {
  if (action_ == Action::Resizing && (buttons & MK_LBUTTON)) {
    // setColumnWidth clamps the width to the column's minWidth and does nothing when the width is
    // unchanged.
    tree_.setColumnWidth(column_, startWidth_ + pt.x - startX_);
    return true;
  }
  // A press becomes a drag only after it passes the threshold and only if the column is draggable.
  // Until then a release still counts as a click, and the move is reported as not the header's.
  if (action_ == Action::Pressing && std::abs(pt.x - startX_) > tree_.scaled(kDragThreshold) &&
      tree_.options.showHeader && tree_.columns[column_].draggable)
    action_ = Action::Dragging;
  return false;
}

void TreeHeader::mouseUp(POINT pt) {
  // The action is copied and reset before the capture is released. ReleaseCapture sends
  // WM_CAPTURECHANGED, which may call cancel, and the local copy survives that.
  const Action action = action_;
  action_ = Action::None;
  if (GetCapture() == tree_.handle()) ReleaseCapture();
  if (action == Action::Dragging) {
    // Drop before the column under the pointer (after it when right of its middle).
    int position = 0;
    for (int column : tree_.columnOrder) {
      if (pt.x < tree_.columnClientX(column) + tree_.columns[column].width / 2) break;
      ++position;
    }
    const auto& order = tree_.columnOrder;
    const int from = static_cast<int>(std::find(order.begin(), order.end(), column_) - order.begin());
    // position counts the columns whose middle lies left of the pointer. moveColumn erases the
    // column before inserting it, so positions past it shift down by one. For example, with order
    // [0,1,2], widths of 100 and a drop of column 0 at x 160, position is 2, becomes 1, and the
    // result is [1,0,2].
    if (position > from) --position;
    tree_.moveColumn(column_, position);
  } else if (action == Action::Pressing && tree_.columnAt(pt.x) == column_ && tree_.columns[column_].clickable) {
    if (tree_.options.headerClickSorts) {
      // Clicking the current sort column while it is ascending flips it to descending. Any other
      // click sorts ascending.
      const SortDirection direction =
          tree_.sortColumn == column_ && tree_.sortDirection == SortDirection::Ascending ? SortDirection::Descending
                                                                                          : SortDirection::Ascending;
      tree_.sortTree(column_, direction);
    }
    if (tree_.OnHeaderClick) tree_.OnHeaderClick(column_, 0);
  }
}

}  // namespace ui
