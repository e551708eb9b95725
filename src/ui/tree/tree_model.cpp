/*
 * Owns the tree's nodes in unique_ptr lists, roots_ and each node's children_, where each node's
 * index_ equals its place in its list. Roots first exist only as a count: rootAt grows and fills
 * slots on demand, so roots_ may be shorter than rootCount_ or hold empty slots. OnInitNode runs
 * once per node and OnInitChildren once per parent, lazily, and the walks create nodes as they go.
 * Changes to the rows are reported through OnStructureChanged.
 */
#include "ui/tree/tree_model.h"

#include <algorithm>

namespace ui {

TreeModel::~TreeModel() {
  // Handlers may refer to an owner that is going away: none runs from here on.
  OnFreeNode = nullptr;
  OnRemoving = nullptr;
  OnStructureChanged = nullptr;
}

void TreeModel::structureChanged() {
  if (OnStructureChanged) OnStructureChanged();
}

std::unique_ptr<VNode> TreeModel::makeNode(VNode* parent, uint32_t index) const {
  auto node = std::make_unique<VNode>();
  node->parent_ = parent;
  node->index_ = index;
  return node;
}

void TreeModel::freeNode(std::unique_ptr<VNode>& node) {
  if (!node) return;
  // Children are freed before their parent, so OnFreeNode sees each node while its parent still
  // exists.
  for (auto& child : node->children_) freeNode(child);
  if (OnFreeNode) OnFreeNode(node.get());
  node.reset();
}

void TreeModel::clear() {
  for (auto& root : roots_) freeNode(root);
  roots_.clear();
  rootCount_ = 0;
  // selection_ holds raw pointers to the nodes just freed.
  selection_.clear();
  structureChanged();
}

VNode* TreeModel::addChild(VNode* parent) {
  auto& list = parent ? parent->children_ : roots_;
  if (!parent) {
    // Slots up to rootCount_ are made first so the new root lands at index rootCount_: with 5
    // roots and 2 slots, the slots grow to 5 and the new node takes index 5.
    roots_.resize(rootCount_);
    ++rootCount_;
  }
  list.push_back(makeNode(parent, static_cast<uint32_t>(list.size())));
  VNode* raw = list.back().get();
  if (parent) {
    parent->hasChildren_ = true;
    // A child added this way marks the children as set up, so OnInitChildren is never asked for
    // this parent afterwards.
    parent->childrenInitialized_ = true;
  }
  if (!parent || (parent->expanded_ && isVisible(parent))) structureChanged();
  return raw;
}

bool TreeModel::isAncestor(const VNode* ancestor, const VNode* node) {
  for (const VNode* n = node; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void TreeModel::deleteNode(VNode* node) {
  if (!node) return;
  if (OnRemoving) OnRemoving(node);
  // isAncestor counts a node as its own ancestor, so the node and its whole subtree leave the
  // selection before they are freed.
  std::erase_if(selection_, [&](VNode* s) { return isAncestor(node, s); });
  auto& list = node->parent_ ? node->parent_->children_ : roots_;
  // The index and the parent are read before freeNode destroys the node.
  const uint32_t index = node->index_;
  VNode* parent = node->parent_;
  freeNode(list[index]);
  list.erase(list.begin() + index);
  if (!parent) --rootCount_;
  // Later siblings shift down by one; empty root slots are skipped and get their index when rootAt
  // creates them.
  for (uint32_t i = index; i < list.size(); ++i)
    if (list[i]) list[i]->index_ = i;
  if (parent && list.empty()) {
    parent->hasChildren_ = false;
    parent->expanded_ = false;
  }
  structureChanged();
}

void TreeModel::setRootNodeCount(uint32_t count) {
  clear();
  rootCount_ = count;  // slots and rows made when first needed
  structureChanged();
}

void TreeModel::setChildCount(VNode* node, uint32_t count) {
  if (!node) {
    setRootNodeCount(count);
    return;
  }
  while (node->children_.size() > count) deleteNode(node->children_.back().get());
  while (node->children_.size() < count) addChild(node);
  node->hasChildren_ = count > 0;
  node->childrenInitialized_ = true;
  structureChanged();
}

uint32_t TreeModel::childCount(VNode* node) {
  if (!node) return rootNodeCount();
  ensureChildren(node);
  return static_cast<uint32_t>(node->children_.size());
}

VNode* TreeModel::initNode(VNode* node) {
  if (!node || node->initialized_) return node;
  // The node is flagged before the handler runs, so a handler that reaches this node again gets it
  // back at once.
  node->initialized_ = true;
  InitFlags flags{node->hasChildren_, node->expanded_, node->multiline_};
  if (OnInitNode) OnInitNode(node->parent_, node, flags);
  // Children already present keep hasChildren true whatever the handler says. Expanding from here
  // creates the children, and the node expands only if there are any.
  node->hasChildren_ = flags.hasChildren || !node->children_.empty();
  node->multiline_ = flags.multiline;
  if (flags.expanded && !node->expanded_ && node->hasChildren_) {
    ensureChildren(node);
    node->expanded_ = !node->children_.empty();
    structureChanged();
  }
  return node;
}

void TreeModel::ensureChildren(VNode* node) {
  initNode(node);
  if (node->childrenInitialized_ || !node->hasChildren_) return;
  node->childrenInitialized_ = true;
  const uint32_t count = OnInitChildren ? OnInitChildren(node) : 0;
  node->children_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) node->children_.push_back(makeNode(node, i));
  node->hasChildren_ = !node->children_.empty();
}

VNode* TreeModel::rootAt(uint32_t index) {
  if (index >= rootCount_) return nullptr;
  if (index >= roots_.size()) roots_.resize(index + 1);
  auto& slot = roots_[index];
  if (!slot) {
    slot = makeNode(nullptr, index);
    // Its place among the visible rows is its root index while nothing above
    // it is expanded; the layout checks the hint before trusting it.
    slot->visiblePos_ = index;
  }
  return initNode(slot.get());
}

int TreeModel::nodeLevel(const VNode* node) const {
  int level = 0;
  for (const VNode* n = node ? node->parent_ : nullptr; n; n = n->parent_) ++level;
  return level;
}

bool TreeModel::setMultiline(VNode* node, bool multiline) {
  if (!node || node->multiline_ == multiline) return false;
  node->multiline_ = multiline;
  node->measured_ = false;
  return true;
}

bool TreeModel::setExpanded(VNode* node, bool expanded) {
  if (!node) return false;
  initNode(node);
  if (expanded) ensureChildren(node);
  // A node still without children after OnInitChildren had its turn cannot be expanded.
  if (expanded && node->children_.empty()) return false;
  if (node->expanded_ == expanded) return false;
  // OnCollapsing runs before the flag clears. The change is reported only for a visible node,
  // since a hidden node's subtree shows no rows either way.
  if (!expanded && OnCollapsing) OnCollapsing(node);
  node->expanded_ = expanded;
  if (isVisible(node)) structureChanged();
  if (OnExpandedChanged) OnExpandedChanged(node, expanded);
  return true;
}

void TreeModel::fullExpand(VNode* node) {
  if (node) {
    setExpanded(node, true);
    for (auto& child : node->children_) fullExpand(child.get());
    return;
  }
  // With no node given, every root up to rootCount_ is created and initialized.
  for (uint32_t i = 0; i < rootCount_; ++i) fullExpand(rootAt(i));
}

void TreeModel::fullCollapse(VNode* node) {
  if (node) {
    for (auto& child : node->children_) fullCollapse(child.get());
    setExpanded(node, false);
    return;
  }
  // With no node given, only roots already created are collapsed; none is created.
  for (auto& root : roots_)
    if (root) fullCollapse(root.get());
}

bool TreeModel::isVisible(const VNode* node) const {
  for (const VNode* n = node ? node->parent_ : nullptr; n; n = n->parent_)
    if (!n->expanded_) return false;
  return node != nullptr;
}

bool TreeModel::hasNextSibling(const VNode* node) const {
  return node->parent_ ? node->index_ + 1 < node->parent_->children_.size() : node->index_ + 1 < rootCount_;
}

// ---- Walks -------------------------------------------------------------------

VNode* TreeModel::getFirst() { return rootAt(0); }

VNode* TreeModel::getFirstChild(VNode* node) {
  if (!node) return getFirst();
  ensureChildren(node);
  return node->children_.empty() ? nullptr : initNode(node->children_.front().get());
}

VNode* TreeModel::getNextSibling(VNode* node) {
  if (!node) return nullptr;
  if (!node->parent_) return rootAt(node->index_ + 1);
  auto& list = node->parent_->children_;
  return node->index_ + 1 < list.size() ? initNode(list[node->index_ + 1].get()) : nullptr;
}

VNode* TreeModel::getNext(VNode* node) {
  if (!node) return nullptr;
  // Descends whether or not the node is expanded, so getNext walks every node in pre-order and
  // creates children along the way.
  if (VNode* child = getFirstChild(node)) return child;
  for (VNode* n = node; n; n = n->parent_)
    if (VNode* sibling = getNextSibling(n)) return sibling;
  return nullptr;
}

VNode* TreeModel::getPrevious(VNode* node) {
  if (!node) return nullptr;
  // A first child's predecessor is its parent. Otherwise the predecessor is the deepest last
  // descendant of the previous sibling, again ignoring expansion.
  if (node->index_ == 0) return node->parent_;
  VNode* previous =
      node->parent_ ? initNode(node->parent_->children_[node->index_ - 1].get()) : rootAt(node->index_ - 1);
  // The last row of the previous sibling's subtree.
  while (true) {
    ensureChildren(previous);
    if (previous->children_.empty()) return previous;
    previous = initNode(previous->children_.back().get());
  }
}

size_t TreeModel::subtreeSize(const VNode* node) {
  // Counts created nodes only; a null root slot counts as one.
  size_t size = 1;
  if (node)
    for (const auto& child : node->children_) size += subtreeSize(child.get());
  return size;
}

size_t TreeModel::absoluteIndex(const VNode* node) const {
  if (!node) return SIZE_MAX;
  // Rows before it: every earlier sibling's subtree on each level, plus its ancestors.
  size_t index = 0;
  for (const VNode* n = node; n; n = n->parent_) {
    const auto& list = n->parent_ ? n->parent_->children_ : roots_;
    // Take roots 0 to 2 without children and root 3 with children c0 and c1. For c1, c0 adds 1 and
    // the parent adds 1; then roots 0 to 2 add 3, giving 5.
    for (uint32_t i = 0; i < n->index_; ++i) index += subtreeSize(list[i].get());
    if (n->parent_) ++index;
  }
  return index;
}

// ---- Selection ---------------------------------------------------------------

bool TreeModel::setSelected(VNode* node, bool selected) {
  // The selected_ flag keeps each node in selection_ at most once, in the order selected.
  if (!node || node->selected_ == selected) return false;
  node->selected_ = selected;
  if (selected)
    selection_.push_back(node);
  else
    std::erase(selection_, node);
  return true;
}

bool TreeModel::clearSelection() {
  for (VNode* node : selection_) node->selected_ = false;
  const bool any = !selection_.empty();
  selection_.clear();
  return any;
}

// ---- Sorting -----------------------------------------------------------------

void TreeModel::sort(const std::function<int(VNode* a, VNode* b)>& compare, SortDirection direction) {
  // Every root is created first, so the sort never compares an empty slot.
  for (uint32_t i = 0; i < rootCount_; ++i) rootAt(i);
  auto less = [&](const std::unique_ptr<VNode>& a, const std::unique_ptr<VNode>& b) {
    const int result = compare(a.get(), b.get());
    // Descending puts a first when compare is positive; stable_sort keeps equal nodes in their
    // current order.
    return direction == SortDirection::Ascending ? result < 0 : result > 0;
  };
  std::function<void(std::vector<std::unique_ptr<VNode>>&)> sortList = [&](auto& list) {
    std::stable_sort(list.begin(), list.end(), less);
    for (uint32_t i = 0; i < list.size(); ++i) {
      list[i]->index_ = i;
      // Only lists whose children were set up are sorted, each child initialized before it is
      // compared; index_ is rewritten to match the new order.
      if (list[i]->childrenInitialized_) {
        for (auto& child : list[i]->children_) initNode(child.get());
        sortList(list[i]->children_);
      }
    }
  };
  sortList(roots_);
  structureChanged();
}

}  // namespace ui
