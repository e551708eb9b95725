#pragma once
// Row heights of a scrolled list and their running sums, as a Fenwick tree:
// the top of any row, and the row at any offset, in O(log n), so that a list of
// a million rows paints its first screen without summing every height. Rows
// that have not been measured carry an estimate until they are. While every
// row has the same height no array is kept at all: a list of a million rows of
// one height opens without touching 14 MB.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

class RowHeights {
 public:
  // Every row starts with the same (estimated) height; O(1).
  void reset(size_t count, int height);
  // Builds from given heights; O(n).
  void assign(std::vector<int> heights);

  size_t size() const { return count_; }
  int height(size_t row) const { return uniform_ ? uniformHeight_ : heights_[row]; }
  void setHeight(size_t row, int height);

  // Sum of the heights of rows [0, row).
  int64_t top(size_t row) const;
  int64_t total() const { return top(count_); }
  // The row that covers offset y (0 <= y < total()); size() when y is beyond
  // the last row, 0 for negative y.
  size_t rowAt(int64_t y) const;

 private:
  void build();
  size_t count_ = 0;
  bool uniform_ = true;  // every row uniformHeight_; heights_ and tree_ empty
  int uniformHeight_ = 0;
  std::vector<int> heights_;
  std::vector<int64_t> tree_;  // 1-based Fenwick sums
};

}  // namespace ui
