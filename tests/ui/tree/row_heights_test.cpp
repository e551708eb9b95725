/*
 * Checks RowHeights, an index of row tops kept over per-row heights, against plain running sums.
 * It runs three checks: after reset to a uniform height, after pseudo-random setHeight changes,
 * and on a second index built with assign from the same heights.
 */
#include "ui/tree/row_heights.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace ui {
namespace {

// Compares every top and a sweep of offsets against plain sums.
void expectMatchesNaive(const RowHeights& index, const std::vector<int>& heights) {
  int64_t sum = 0;
  for (size_t row = 0; row < heights.size(); ++row) {
    ASSERT_EQ(index.top(row), sum) << "row " << row;
    // A zero-height row covers no offsets, so the rowAt lookups are only checked for rows with a
    // positive height.
    if (heights[row] > 0) {
      EXPECT_EQ(index.rowAt(sum), row);
      EXPECT_EQ(index.rowAt(sum + heights[row] - 1), row);
    }
    sum += heights[row];
  }
  EXPECT_EQ(index.total(), sum);
  // An offset at or past the total maps to the row count, one past the last row. A negative offset
  // maps to row 0.
  EXPECT_EQ(index.rowAt(sum), heights.size());
  EXPECT_EQ(index.rowAt(-5), 0u);
}

TEST(RowHeights, TopsAndLookupsFollowChangedHeights) {
  for (size_t count : {0u, 1u, 2u, 7u, 64u, 1000u}) {
    std::vector<int> heights(count, 18);
    RowHeights index;
    index.reset(count, 18);
    expectMatchesNaive(index, heights);
    // Deterministic pseudo-random changes, including rows shrinking to zero.
    uint32_t seed = 12345;
    for (size_t i = 0; i < count; ++i) {
      // A linear congruential step that wraps around in uint32_t. The bits above 16, taken modulo
      // 60, give heights from 0 to 59, so some rows drop to zero height.
      seed = seed * 1103515245 + 12345;
      const size_t row = seed % count;
      const int height = static_cast<int>((seed >> 16) % 60);
      heights[row] = height;
      index.setHeight(row, height);
    }
    expectMatchesNaive(index, heights);
    RowHeights rebuilt;
    rebuilt.assign(heights);
    expectMatchesNaive(rebuilt, heights);
  }
}

}  // namespace
}  // namespace ui
