#pragma once
// The visible rows of a tree model, their heights and the vertical scroll
// offset: which row lies at a given height, where a row starts, and which
// rows fill a view.
//
// Row heights are asked for (measureNode) when a row is first shown and kept
// until invalidated; rows not yet measured count with defaultNodeHeight, so
// scrolling a million rows measures only the rows drawn. While no top-level
// row is expanded, visible row i is root i and no list of rows is built.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/tree/row_heights.h"
#include "ui/tree/tree_model.h"

namespace ui {

class TreeLayout {
 public:
  explicit TreeLayout(TreeModel& model) : model_(model) {}
  TreeLayout(const TreeLayout&) = delete;
  TreeLayout& operator=(const TreeLayout&) = delete;

  int defaultNodeHeight = 18;
  // The height a row needs now (at least 1 is used).
  std::function<int(VNode* node)> measureNode;

  // The model's structure changed: the visible rows are listed again when next needed.
  void structureChanged() { dirty_ = true; }
  bool isDirty() const { return dirty_; }

  size_t rowCount();
  VNode* nodeAtRow(size_t row);  // row < rowCount(), asked for first
  size_t rowOf(VNode* node);     // SIZE_MAX when it is not visible
  // The row's height, measured if it has not been since it last changed.
  // When measuring changed the visible rows, the caller starts over.
  int measure(size_t row);
  int nodeHeight(VNode* node);  // measures if visible
  int64_t rowTop(size_t row);
  int64_t totalHeight();
  // The row at y (content coordinates); rowCount() past the last.
  size_t rowAt(int64_t y);
  // Every row is measured again when next shown.
  void invalidateHeights();
  void invalidateHeight(VNode* node);
  size_t measuredCount() const { return measureCalls_; }

  // The vertical scroll offset, kept within [0, total - viewHeight].
  int64_t offset() const { return offset_; }
  int64_t maxOffset(int64_t viewHeight);
  // Returns whether the offset changed.
  bool setOffset(int64_t offset, int64_t viewHeight);
  // Measures the rows a view of this height shows at the current offset, and
  // moves the offset up when rows at the end shrank below a filled view.
  void fillView(int64_t viewHeight);

 private:
  // One visible row in a word: a VNode*, or (root index << 1) | 1 for a
  // top-level row that has not been created yet.
  struct VisibleRow {
    uintptr_t bits;
    static VisibleRow of(VNode* node) { return {reinterpret_cast<uintptr_t>(node)}; }
    static VisibleRow virtualRoot(uint32_t index) { return {(static_cast<uintptr_t>(index) << 1) | 1}; }
    VNode* node() const { return bits & 1 ? nullptr : reinterpret_cast<VNode*>(bits); }
    uint32_t rootIndex() const { return static_cast<uint32_t>(bits >> 1); }
    bool holds(const VNode* n) const {
      return n && (node() == n || (!node() && !n->parent() && rootIndex() == n->index()));
    }
  };

  void ensureRows();
  int knownHeight(const VNode* node) const;

  TreeModel& model_;
  std::vector<VisibleRow> visible_;
  bool dirty_ = true;
  bool flat_ = true;  // no top-level row expanded: visible row i is root i
  RowHeights heights_;
  int64_t offset_ = 0;
  size_t measureCalls_ = 0;
};

}  // namespace ui
