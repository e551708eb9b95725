#pragma once
// One row of a tree. Its owner's data travels in data(); everything else is
// the tree's, read here and changed only through the tree.

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class VNode {
 public:
  VNode* parent() const { return parent_; }  // null for top-level rows
  uint32_t index() const { return index_; }  // position among its siblings
  bool hasChildren() const { return hasChildren_; }
  bool isExpanded() const { return expanded_; }
  bool isMultiline() const { return multiline_; }
  bool isSelected() const { return selected_; }

  std::any& data() { return data_; }
  const std::any& data() const { return data_; }

 private:
  friend class TreeModel;
  friend class TreeLayout;

  VNode* parent_ = nullptr;
  std::vector<std::unique_ptr<VNode>> children_;
  std::any data_;
  uint32_t index_ = 0;
  bool initialized_ = false;
  bool hasChildren_ = false;
  bool childrenInitialized_ = false;
  bool expanded_ = false;
  bool multiline_ = false;
  bool selected_ = false;

  // The layout's: the last measured height (0 until one is known) and a hint
  // of its row among the visible rows.
  int height_ = 0;
  bool measured_ = false;
  size_t visiblePos_ = SIZE_MAX;
};

}  // namespace ui
