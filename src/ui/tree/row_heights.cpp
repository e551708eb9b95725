/*
 * Keeps row heights and their prefix sums in one of two modes: uniform, where one height stands
 * for all count_ rows and every answer is arithmetic, or listed, where heights_ holds each row and
 * tree_ its Fenwick sums. assign, or the first setHeight that departs from the uniform height,
 * switches to the listed mode; reset switches back.
 */
#include "ui/tree/row_heights.h"

#include <algorithm>
#include <utility>

namespace ui {

void RowHeights::reset(size_t count, int height) {
  count_ = count;
  uniform_ = true;
  uniformHeight_ = height;
  heights_ = {};
  tree_ = {};
}

void RowHeights::assign(std::vector<int> heights) {
  count_ = heights.size();
  uniform_ = false;
  heights_ = std::move(heights);
  build();
}

void RowHeights::build() {
  const size_t n = heights_.size();
  tree_.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    tree_[i] += heights_[i - 1];
    // Builds in O(n): each entry adds its finished sum to its parent i + lowbit(i), where ~i + 1
    // is -i; entry 6 (binary 110) feeds entry 8.
    const size_t parent = i + (i & (~i + 1));
    if (parent <= n) tree_[parent] += tree_[i];
  }
}

void RowHeights::setHeight(size_t row, int height) {
  if (uniform_) {
    if (height == uniformHeight_) return;
    // The first differing height turns the uniform mode into a full array of count_ rows, an O(n)
    // step.
    assign(std::vector<int>(count_, uniformHeight_));
  }
  const int64_t delta = int64_t(height) - heights_[row];
  if (delta == 0) return;
  heights_[row] = height;
  for (size_t i = row + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int64_t RowHeights::top(size_t row) const {
  if (uniform_) return static_cast<int64_t>(row) * uniformHeight_;
  int64_t sum = 0;
  for (size_t i = row; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

size_t RowHeights::rowAt(int64_t y) const {
  if (y < 0) return 0;
  if (uniform_) return uniformHeight_ > 0 ? static_cast<size_t>(std::min<int64_t>(y / uniformHeight_, count_)) : count_;
  // Descend the implicit tree: find the largest prefix whose sum is <= y.
  size_t pos = 0;
  size_t step = 1;
  while (step * 2 <= heights_.size()) step *= 2;
  int64_t remaining = y;
  // With heights {10, 20, 30} and y = 25, step 2 skips tree_[2] = 30 and step 1 takes tree_[1] =
  // 10, so the result is row 1, which covers [10, 30).
  for (; step > 0; step /= 2) {
    const size_t next = pos + step;
    if (next < tree_.size() && tree_[next] <= remaining) {
      pos = next;
      remaining -= tree_[next];
    }
  }
  return pos;  // rows [0, pos) end at or before y
}

}  // namespace ui
