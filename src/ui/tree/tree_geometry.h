#pragma once
// Where a tree's columns and cells lie: column positions with fixed columns
// and sideways scrolling, hit-testing of columns and header dividers, and the
// one rule for a cell's indent and text area, which painting, measuring,
// hit-testing and hints all use.

#include <string>
#include <vector>

namespace ui {

// A rectangle in pixels; right and bottom are outside it.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

enum class Alignment { Left, Center, Right };

struct TreeColumn {
  std::wstring caption;
  int width = 100;
  Alignment alignment = Alignment::Left;
  Alignment captionAlignment = Alignment::Center;
  int minWidth = 10;
  bool resizable = true;
  bool draggable = true;
  bool clickable = true;  // false: a click on its header does nothing
  bool focusable = true;
  bool fixed = false;  // stays at the left when the others scroll sideways
};

// The columns as they stand, scrolled offsetX pixels sideways. Positions are
// in window coordinates unless said otherwise.
class ColumnLayout {
 public:
  // order[p] is the column at position p.
  ColumnLayout(const std::vector<TreeColumn>& columns, const std::vector<int>& order, int offsetX)
      : columns_(columns), order_(order), offsetX_(offsetX) {}

  int contentWidth() const;
  int columnLeft(int column) const;  // in content coordinates
  // Only the leading run of fixed columns stays put: a fixed column after a
  // scrolling one scrolls with it.
  bool isFixed(int column) const;
  int fixedWidth() const;
  int columnX(int column) const;
  // The column under x, -1 for none; a scrolled column hidden under the fixed
  // ones is not hit through them.
  int columnAt(int x) const;
  // The resizable column whose right edge is within slop of x, -1 for none.
  int dividerAt(int x, int slop) const;
  // The left edge from which the column may be drawn (not under fixed columns).
  int clipLeft(int column) const;

 private:
  const std::vector<TreeColumn>& columns_;
  const std::vector<int>& order_;
  int offsetX_;
};

struct CellMetrics {
  int cellMargin = 4;    // left of the main column's indentation
  int textMargin = 4;    // on both sides of the text
  int indent = 18;       // one level
  bool indentRoots = false;  // top-level rows take one indent step too
  bool vertGridLines = true;
  bool horzGridLines = true;
};

struct CellBox {
  Box cell;          // the whole cell, grid lines included
  int steps = 0;     // indent steps before the content
  int contentLeft = 0;  // where the selection and the text begin; the indent ends here
  Box text;          // where the texts are drawn, and the width they wrap to
};

// The parts of a cell of a row at this level (0 for top-level rows).
CellBox cellBox(const Box& cell, int level, bool mainColumn, const CellMetrics& metrics);

}  // namespace ui
