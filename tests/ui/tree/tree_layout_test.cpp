/*
 * Tests TreeLayout, which places the rows of a TreeModel vertically, together with the column and
 * cell geometry helpers. The fixture's measureNode counts its calls and returns 18, 28 or 38
 * pixels by node index modulo 3, plus an adjustable extra, so tests can see which rows were
 * measured and how totals change. The layout tests hook the model's OnStructureChanged to
 * structureChanged so the row list follows additions and expansion.
 */
#include "ui/tree/tree_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/tree/tree_geometry.h"

namespace ui {
namespace {

// Rows 18, 28 and 38 pixels tall by their index, as measured.
struct LayoutFixture : ::testing::Test {
  LayoutFixture() {
    // Row indices 0, 1 and 2 measure 18, 28 and 38. Setting extra shifts every later measurement
    // by the same amount.
    layout.measureNode = [this](VNode* node) {
      ++measured;
      return 18 + static_cast<int>(node->index() % 3) * 10 + extra;
    };
  }
  TreeModel model;
  TreeLayout layout{model};
  int measured = 0;
  int extra = 0;
};

TEST_F(LayoutFixture, AMillionVirtualRowsFillAViewMeasuringOnlyWhatShows) {
  model.OnStructureChanged = [this] { layout.structureChanged(); };
  model.setRootNodeCount(1'000'000);
  EXPECT_EQ(layout.rowCount(), 1'000'000u);
  // No row has been measured yet, so each counts at 18: 1,000,000 × 18 = 18,000,000.
  EXPECT_EQ(layout.totalHeight(), 18'000'000);  // estimates until measured
  layout.fillView(400);
  // Filling a 400-pixel view measures only the rows that cover it, which is fewer than 25 here.
  EXPECT_LT(measured, 25);
  // Rows 0, 1 and 2 are measured at 18, 28 and 38, so row 3 starts at 84.
  EXPECT_EQ(layout.rowTop(3), 18 + 28 + 38);

  // An offset far past the end is clamped to the total height minus the view height, and setOffset
  // reports that the offset changed.
  EXPECT_TRUE(layout.setOffset(INT64_MAX / 2, 400));
  EXPECT_EQ(layout.offset(), layout.totalHeight() - 400);
  layout.fillView(400);
  EXPECT_LT(measured, 60);
  // Measured rows at the end make the total exact there: scrolled to the end
  // again, the last row ends exactly at the bottom of the view.
  layout.setOffset(INT64_MAX / 2, 400);
  EXPECT_EQ(layout.rowTop(999'999) + layout.nodeHeight(model.rootAt(999'999)), layout.offset() + 400);
  EXPECT_EQ(layout.rowAt(layout.rowTop(500'000) + 5), 500'000u);
  EXPECT_EQ(layout.rowAt(layout.totalHeight()), 1'000'000u);
}

TEST_F(LayoutFixture, ExpandedRowsListTheirChildrenAndHiddenRowsHaveNoRow) {
  model.OnStructureChanged = [this] { layout.structureChanged(); };
  VNode* a = model.addChild(nullptr);
  VNode* a0 = model.addChild(a);
  VNode* a1 = model.addChild(a);
  VNode* b = model.addChild(nullptr);
  EXPECT_EQ(layout.rowCount(), 2u);
  // a0 sits under a collapsed parent, so it has no row and rowOf gives SIZE_MAX.
  EXPECT_EQ(layout.rowOf(a0), SIZE_MAX);
  EXPECT_EQ(layout.rowOf(b), 1u);
  model.setExpanded(a, true);
  EXPECT_EQ(layout.rowCount(), 4u);
  // Once a is expanded, its two children take rows 1 and 2 and push b down to row 3.
  EXPECT_EQ(layout.rowOf(a1), 2u);
  EXPECT_EQ(layout.rowOf(b), 3u);
  EXPECT_EQ(layout.nodeAtRow(1), a0);
  EXPECT_EQ(layout.rowAt(layout.rowTop(2)), 2u);
  model.setExpanded(a, false);
  EXPECT_EQ(layout.rowCount(), 2u);
  EXPECT_EQ(layout.nodeAtRow(1), b);
}

TEST_F(LayoutFixture, HeightsAreKeptUntilInvalidatedAndTheViewStaysFilled) {
  model.OnStructureChanged = [this] { layout.structureChanged(); };
  for (int i = 0; i < 6; ++i) model.addChild(nullptr);
  layout.fillView(100);
  const int first = measured;
  // A second fill of the same view finds every height already known and measures nothing.
  layout.fillView(100);
  EXPECT_EQ(measured, first);  // nothing measured twice

  layout.setOffset(layout.maxOffset(100), 100);
  layout.fillView(100);
  const int64_t bottom = layout.offset();
  // With extra at -10, rows measure 8, 18 and 28. The total shrinks, so the old bottom offset is
  // past the new maximum and fillView must pull the offset back to maxOffset.
  extra = -10;  // every row shrinks: a view at the end must move up to stay filled
  layout.invalidateHeights();
  layout.fillView(100);
  EXPECT_LT(layout.offset(), bottom);
  EXPECT_EQ(layout.offset(), layout.maxOffset(100));

  VNode* row = model.rootAt(5);
  const int before = measured;
  extra = 40;
  layout.invalidateHeight(row);
  // Row 5 has index modulo 3 equal to 2, giving 18 + 20 = 38, plus the new extra of 40.
  // invalidateHeight re-measures that one row immediately: exactly one more call.
  EXPECT_EQ(layout.nodeHeight(row), 18 + 20 + 40);
  EXPECT_EQ(measured, before + 1);
}

TEST(ColumnLayout, FixedColumnsStayAndHideWhatScrollsUnderThem) {
  std::vector<TreeColumn> columns{{L"N", 60}, {L"Serial", 400}, {L"Date", 400}};
  columns[0].fixed = true;
  columns[2].resizable = false;
  const std::vector<int> order{0, 1, 2};
  const ColumnLayout layout(columns, order, 150);
  // Widths 60 + 400 + 400 give 860. With a horizontal scroll of 150, the fixed column stays at 0
  // while column 1 moves to -90 and column 2 to 310.
  EXPECT_EQ(layout.contentWidth(), 860);
  EXPECT_EQ(layout.columnX(0), 0);
  EXPECT_EQ(layout.columnX(1), 60 - 150);
  EXPECT_EQ(layout.columnX(2), 460 - 150);
  EXPECT_EQ(layout.columnAt(30), 0);
  // x = 70 lies right of the fixed column's 60 pixels, so it hits the scrolled column 1 and not
  // what lies under the fixed column.
  EXPECT_EQ(layout.columnAt(70), 1);
  EXPECT_EQ(layout.columnAt(320), 2);
  EXPECT_EQ(layout.columnAt(5000), -1);
  EXPECT_EQ(layout.clipLeft(1), 60);
  // Column 1's right edge is at 310. x = 312 is within the tolerance of 3, so it hits divider 1.
  // Column 2's edge at 710 gives -1 because that column is not resizable.
  EXPECT_EQ(layout.dividerAt(312, 3), 1);
  EXPECT_EQ(layout.dividerAt(710, 3), -1);  // not resizable

  const std::vector<int> swapped{2, 0, 1};
  const ColumnLayout moved(columns, swapped, 0);
  // In order {2, 0, 1} with no scroll, column 0 comes after the scrolling column 2 and so does not
  // stay fixed. Column 1 starts at 400 + 60 = 460.
  EXPECT_FALSE(moved.isFixed(0));  // a fixed column after a scrolling one scrolls
  EXPECT_EQ(moved.columnLeft(1), 460);
}

TEST(CellBox, IndentAndTextAreaByLevelAndColumn) {
  CellMetrics metrics;
  metrics.cellMargin = 3;
  metrics.textMargin = 2;
  metrics.indent = 18;
  const Box cell{100, 20, 300, 40};
  struct Case {
    int level;
    bool main;
    bool indentRoots;
    int steps;
    int contentLeft;
  } cases[] = {
      {0, true, false, 0, 103},  {2, true, false, 2, 139}, {0, true, true, 1, 121},
      {2, false, false, 0, 100}, {1, false, true, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.main ? " main" : " other") + (c.indentRoots ? " indented" : ""));
    metrics.indentRoots = c.indentRoots;
    const CellBox box = cellBox(cell, c.level, c.main, metrics);
    EXPECT_EQ(box.steps, c.steps);
    EXPECT_EQ(box.contentLeft, c.contentLeft);
    EXPECT_EQ(box.text.left, c.contentLeft + 2);
    // The right edge is the cell right minus textMargin 2, minus 1 more pixel for the vertical
    // grid line.
    EXPECT_EQ(box.text.right, 300 - 2 - 1);  // inside the vertical grid line
    EXPECT_EQ(box.text.bottom, 39);          // above the horizontal one
  }
  metrics.vertGridLines = metrics.horzGridLines = false;
  // With both grid lines turned off, the text area gets back that pixel on each side: right 298
  // and bottom 40.
  const CellBox bare = cellBox(cell, 0, false, metrics);
  EXPECT_EQ(bare.text.right, 298);
  EXPECT_EQ(bare.text.bottom, 40);
}

}  // namespace
}  // namespace ui
