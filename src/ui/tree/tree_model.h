#pragma once
// The rows of a tree without a window: creation (direct and virtual),
// expansion, walks, selection and sorting.
//
// Rows are created with addChild, or virtually: setRootNodeCount(n) makes n
// top-level rows that cost nothing until a row is needed, when OnInitNode runs
// for it (and OnInitChildren when it is first expanded). A walk creates the
// virtual rows it passes.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/tree/tree_node.h"

namespace ui {

// What OnInitNode may decide for a row before it is first used.
struct InitFlags {
  bool hasChildren = false;
  bool expanded = false;
  bool multiline = false;
};

enum class SortDirection { Ascending, Descending };

class TreeModel {
 public:
  TreeModel() = default;
  TreeModel(const TreeModel&) = delete;
  TreeModel& operator=(const TreeModel&) = delete;
  ~TreeModel();

  // Events. Each may be empty.
  std::function<void(VNode* parent, VNode* node, InitFlags& flags)> OnInitNode;
  std::function<uint32_t(VNode* node)> OnInitChildren;
  std::function<void(VNode* node)> OnFreeNode;
  std::function<void(VNode* node, bool expanded)> OnExpandedChanged;
  // The visible rows may have changed.
  std::function<void()> OnStructureChanged;
  // deleteNode is about to free the row and its subtree (before OnFreeNode);
  // clear frees every row without it.
  std::function<void(VNode* node)> OnRemoving;
  // The row is about to hide its subtree.
  std::function<void(VNode* node)> OnCollapsing;

  void clear();
  VNode* addChild(VNode* parent);
  void deleteNode(VNode* node);
  void setRootNodeCount(uint32_t count);
  uint32_t rootNodeCount() const { return rootCount_; }
  void setChildCount(VNode* node, uint32_t count);
  uint32_t childCount(VNode* node);
  // The first top-level rows; null slots, and the rows past the last slot up
  // to rootNodeCount(), are virtual rows not created yet.
  const std::vector<std::unique_ptr<VNode>>& rootSlots() const { return roots_; }

  // Runs OnInitNode once for the row; returns it.
  VNode* initNode(VNode* node);
  VNode* rootAt(uint32_t index);
  int nodeLevel(const VNode* node) const;
  // Returns whether it changed.
  bool setMultiline(VNode* node, bool multiline);
  static bool isAncestor(const VNode* ancestor, const VNode* node);  // or the node itself

  // Returns whether the row changed state.
  bool setExpanded(VNode* node, bool expanded);
  void fullExpand(VNode* node = nullptr);
  void fullCollapse(VNode* node = nullptr);
  bool isVisible(const VNode* node) const;  // all its ancestors are expanded
  bool hasNextSibling(const VNode* node) const;

  // Pre-order walk over all rows.
  VNode* getFirst();
  VNode* getNext(VNode* node);
  VNode* getFirstChild(VNode* node);
  VNode* getNextSibling(VNode* node);
  VNode* getPrevious(VNode* node);
  // Position of the row in the pre-order walk over all rows.
  size_t absoluteIndex(const VNode* node) const;

  // Returns whether it changed.
  bool setSelected(VNode* node, bool selected);
  // Returns whether any row was selected.
  bool clearSelection();
  const std::vector<VNode*>& selection() const { return selection_; }

  // A stable sort of every level whose children exist; compare < 0 puts a first.
  void sort(const std::function<int(VNode* a, VNode* b)>& compare, SortDirection direction);

 private:
  void ensureChildren(VNode* node);
  void freeNode(std::unique_ptr<VNode>& node);
  void structureChanged();
  std::unique_ptr<VNode> makeNode(VNode* parent, uint32_t index) const;
  // The row and every row below it that exists (a virtual row counts as one).
  static size_t subtreeSize(const VNode* node);

  // Slots only as far as the rows that were reached: a list of a million rows
  // opens without 8 MB of empty slots.
  std::vector<std::unique_ptr<VNode>> roots_;  // null: virtual, not yet created
  uint32_t rootCount_ = 0;
  std::vector<VNode*> selection_;
};

}  // namespace ui
