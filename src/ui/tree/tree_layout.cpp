/*
 * Lists the model's visible rows and keeps their heights in RowHeights, rebuilding the list in
 * ensureRows only after structureChanged marks it dirty. In flat mode rows are roots by index;
 * otherwise visible_ holds rows depth first, with placeholders for roots not yet created. Heights
 * start as estimates and are replaced as measure asks measureNode for each row shown; fillView
 * does this for one screen.
 */
#include "ui/tree/tree_layout.h"

#include <algorithm>

namespace ui {

int TreeLayout::knownHeight(const VNode* node) const {
  return node && node->height_ > 0 ? node->height_ : defaultNodeHeight;
}

void TreeLayout::ensureRows() {
  if (!dirty_) return;
  dirty_ = false;
  visible_.clear();
  const auto& roots = model_.rootSlots();
  // While no top-level row is expanded, row i is root i: no list is built, and
  // a million virtual rows cost one array of estimated heights.
  const uint32_t count = model_.rootNodeCount();
  flat_ = std::none_of(roots.begin(), roots.end(), [](const auto& root) { return root && root->expanded_; });
  if (flat_) {
    heights_.reset(count, defaultNodeHeight);
    for (const auto& root : roots)
      if (root) {
        root->visiblePos_ = root->index_;
        // Only created roots with a known height can differ from the estimate; the first such root
        // turns RowHeights into a full array.
        if (root->height_ > 0 && root->height_ != defaultNodeHeight) heights_.setHeight(root->index_, root->height_);
      }
    return;
  }
  visible_.reserve(count);
  std::vector<int> heights;
  heights.reserve(count);
  std::function<void(VNode*)> addChildren = [&](VNode* parent) {
    for (auto& child : parent->children_) {
      child->visiblePos_ = visible_.size();
      visible_.push_back(VisibleRow::of(child.get()));
      heights.push_back(knownHeight(child.get()));
      if (child->expanded_) addChildren(child.get());
    }
  };
  for (uint32_t i = 0; i < count; ++i) {
    // roots_ may hold fewer slots than rootNodeCount, or empty ones; those rows become
    // placeholders carrying their root index.
    VNode* root = i < roots.size() ? roots[i].get() : nullptr;
    if (root) root->visiblePos_ = visible_.size();
    visible_.push_back(root ? VisibleRow::of(root) : VisibleRow::virtualRoot(i));
    heights.push_back(knownHeight(root));
    if (root && root->expanded_) addChildren(root);
  }
  heights_.assign(std::move(heights));
}

size_t TreeLayout::rowCount() {
  ensureRows();
  return flat_ ? model_.rootNodeCount() : visible_.size();
}

VNode* TreeLayout::nodeAtRow(size_t row) {
  // No listing here: a row measured during a walk over the rows may expand
  // itself, and the walk's row numbers stay those of the list it started with.
  if (flat_) {
    VNode* node = model_.rootAt(static_cast<uint32_t>(row));
    node->visiblePos_ = row;
    return node;
  }
  const VisibleRow entry = visible_[row];
  if (VNode* node = entry.node()) return model_.initNode(node);
  VNode* node = model_.rootAt(entry.rootIndex());
  // rootAt may have expanded the row, which marks the rows for listing again;
  // until then the entry can point at the node.
  if (row < visible_.size() && visible_[row].bits == entry.bits) {
    visible_[row] = VisibleRow::of(node);
    node->visiblePos_ = row;
  }
  return node;
}

size_t TreeLayout::rowOf(VNode* node) {
  ensureRows();
  if (!node) return SIZE_MAX;
  if (flat_) return node->parent_ ? SIZE_MAX : node->index_;
  // visiblePos_ is only a hint, trusted when that entry holds the node; otherwise a linear search
  // finds the row. A placeholder matched by root index is replaced with the node pointer.
  if (node->visiblePos_ < visible_.size() && visible_[node->visiblePos_].holds(node)) {
    visible_[node->visiblePos_] = VisibleRow::of(node);
    return node->visiblePos_;
  }
  for (size_t i = 0; i < visible_.size(); ++i)
    if (visible_[i].holds(node)) {
      visible_[i] = VisibleRow::of(node);
      node->visiblePos_ = i;
      return i;
    }
  return SIZE_MAX;
}

int TreeLayout::measure(size_t row) {
  VNode* node = nodeAtRow(row);
  if (dirty_) return knownHeight(node);  // the caller restarts
  if (!node->measured_) {
    const int height = measureNode ? measureNode(node) : defaultNodeHeight;
    node->height_ = std::max(height, 1);
    node->measured_ = true;
    ++measureCalls_;
  }
  // Also copies a height measured earlier into a row that still carries the estimate, as after the
  // list was rebuilt.
  if (heights_.height(row) != node->height_) heights_.setHeight(row, node->height_);
  return node->height_;
}

int TreeLayout::nodeHeight(VNode* node) {
  const size_t row = rowOf(node);
  // A node that is not visible keeps its known height without being measured; a null node is 0
  // tall.
  if (row == SIZE_MAX) return node ? knownHeight(node) : 0;
  return measure(row);
}

int64_t TreeLayout::rowTop(size_t row) {
  ensureRows();
  return heights_.top(row);
}

int64_t TreeLayout::totalHeight() {
  ensureRows();
  return heights_.total();
}

size_t TreeLayout::rowAt(int64_t y) {
  ensureRows();
  return heights_.rowAt(y);
}

void TreeLayout::invalidateHeights() {
  std::function<void(VNode*)> mark = [&](VNode* node) {
    // Only the flags are cleared: stored heights keep counting in the totals until each row is
    // measured again.
    node->measured_ = false;
    for (auto& child : node->children_) mark(child.get());
  };
  for (const auto& root : model_.rootSlots())
    if (root) mark(root.get());
}

void TreeLayout::invalidateHeight(VNode* node) {
  if (node) node->measured_ = false;
}

int64_t TreeLayout::maxOffset(int64_t viewHeight) { return std::max<int64_t>(0, totalHeight() - viewHeight); }

bool TreeLayout::setOffset(int64_t offset, int64_t viewHeight) {
  // A total of 1000 with a view of 300 gives a maximum of 700, so asking for 900 sets 700.
  offset = std::clamp<int64_t>(offset, 0, maxOffset(viewHeight));
  if (offset == offset_) return false;
  offset_ = offset;
  return true;
}

void TreeLayout::fillView(int64_t viewHeight) {
  // Each pass starts at the row covering the offset and measures rows down to the bottom of the
  // view; at most 8 passes are made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    ensureRows();
    offset_ = std::clamp<int64_t>(offset_, 0, maxOffset(viewHeight));
    size_t row = heights_.rowAt(offset_);
    int64_t y = heights_.top(row);
    while (row < rowCount() && y < offset_ + viewHeight && !dirty_) {
      y += measure(row);
      ++row;
    }
    if (!dirty_) {
      // Rows at the end may have shrunk: keep the view filled.
      const int64_t newMax = maxOffset(viewHeight);
      // If the offset sat at the old maximum of 700 and the last rows shrank by 50, the maximum
      // becomes 650; the offset moves there and the pass repeats to measure the rows now exposed
      // at the top.
      if (offset_ > newMax) {
        offset_ = newMax;
        continue;
      }
      return;
    }
  }
}

}  // namespace ui
