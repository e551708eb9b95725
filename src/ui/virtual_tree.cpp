// The tree's rows: creation (direct and virtual), expansion, walking, the list
// of visible rows with their heights, focus, sorting and editing.

#include "ui/virtual_tree.h"

#include <algorithm>

namespace ui {

ShiftState ShiftState::current() {
  ShiftState state;
  state.shift = GetKeyState(VK_SHIFT) < 0;
  state.ctrl = GetKeyState(VK_CONTROL) < 0;
  state.alt = GetKeyState(VK_MENU) < 0;
  return state;
}

VirtualTree::VirtualTree() : measureDC_(CreateCompatibleDC(nullptr)) {}

VirtualTree::~VirtualTree() {
  // Handlers may refer to an owner that is going away: none runs from here on.
  OnFreeNode = nullptr;
  OnEdited = nullptr;
  OnEditCancelled = nullptr;
  OnFocusChanged = nullptr;
  editLink_.reset();
  retiredLinks_.clear();
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  for (auto& entry : fonts_) DeleteObject(entry.font);
  if (measureDC_) DeleteDC(measureDC_);
}

// ---- Rows ----------------------------------------------------------------

void VirtualTree::structureChanged() {
  visibleDirty_ = true;
  invalidate();
}

void VirtualTree::freeNode(std::unique_ptr<VNode>& node) {
  if (!node) return;
  for (auto& child : node->children) freeNode(child);
  if (OnFreeNode) OnFreeNode(node.get());
  node.reset();
}

void VirtualTree::clear() {
  if (editLink_) cancelEditNode();
  for (auto& root : roots_) freeNode(root);
  roots_.clear();
  visible_.clear();
  selection_.clear();
  focused_ = nullptr;
  offsetY_ = 0;
  structureChanged();
  updateScrollBars();
}

VNode* VirtualTree::addChild(VNode* parent) {
  auto& list = parent ? parent->children : roots_;
  auto node = std::make_unique<VNode>();
  node->parent = parent;
  node->index = static_cast<uint32_t>(list.size());
  node->height = defaultNodeHeight;
  VNode* raw = node.get();
  list.push_back(std::move(node));
  if (parent) {
    parent->hasChildren = true;
    parent->childrenInitialized = true;
  }
  if (!parent || (parent->expanded && isVisible(parent))) structureChanged();
  return raw;
}

void VirtualTree::deleteNode(VNode* node) {
  if (!node) return;
  if (editNode_) {
    for (VNode* n = editNode_; n; n = n->parent)
      if (n == node) {
        cancelEditNode();
        break;
      }
  }
  for (VNode* n = focused_; n; n = n->parent)
    if (n == node) {
      focused_ = nullptr;
      break;
    }
  selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                  [&](VNode* s) {
                                    for (VNode* n = s; n; n = n->parent)
                                      if (n == node) return true;
                                    return false;
                                  }),
                   selection_.end());
  auto& list = node->parent ? node->parent->children : roots_;
  const uint32_t index = node->index;
  VNode* parent = node->parent;
  freeNode(list[index]);
  list.erase(list.begin() + index);
  for (uint32_t i = index; i < list.size(); ++i)
    if (list[i]) list[i]->index = i;
  if (parent && list.empty()) {
    parent->hasChildren = false;
    parent->expanded = false;
  }
  structureChanged();
}

void VirtualTree::setRootNodeCount(uint32_t count) {
  clear();
  roots_.resize(count);  // created when first needed
  structureChanged();
  updateScrollBars();
}

void VirtualTree::setChildCount(VNode* node, uint32_t count) {
  if (!node) {
    setRootNodeCount(count);
    return;
  }
  while (node->children.size() > count) deleteNode(node->children.back().get());
  while (node->children.size() < count) addChild(node);
  node->hasChildren = count > 0;
  node->childrenInitialized = true;
  structureChanged();
}

uint32_t VirtualTree::childCount(VNode* node) {
  if (!node) return rootNodeCount();
  ensureChildren(node);
  return static_cast<uint32_t>(node->children.size());
}

VNode* VirtualTree::initNode(VNode* node) {
  if (!node || node->initialized) return node;
  node->initialized = true;
  InitFlags flags{node->hasChildren, node->expanded, node->multiline};
  if (OnInitNode) OnInitNode(node->parent, node, flags);
  node->hasChildren = flags.hasChildren || !node->children.empty();
  node->multiline = flags.multiline;
  if (flags.expanded && !node->expanded && node->hasChildren) {
    ensureChildren(node);
    node->expanded = !node->children.empty();
    structureChanged();
  }
  return node;
}

void VirtualTree::ensureChildren(VNode* node) {
  initNode(node);
  if (node->childrenInitialized || !node->hasChildren) return;
  node->childrenInitialized = true;
  const uint32_t count = OnInitChildren ? OnInitChildren(node) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto child = std::make_unique<VNode>();
    child->parent = node;
    child->index = i;
    child->height = defaultNodeHeight;
    node->children.push_back(std::move(child));
  }
  node->hasChildren = !node->children.empty();
}

VNode* VirtualTree::rootAt(uint32_t index) {
  if (index >= roots_.size()) return nullptr;
  auto& slot = roots_[index];
  if (!slot) {
    slot = std::make_unique<VNode>();
    slot->index = index;
    slot->height = defaultNodeHeight;
    // Its place among the visible rows is its root index while nothing above
    // it is expanded; visibleIndex checks the hint before trusting it.
    slot->visiblePos = index;
  }
  return initNode(slot.get());
}

int VirtualTree::nodeLevel(const VNode* node) const {
  int level = 0;
  for (const VNode* n = node ? node->parent : nullptr; n; n = n->parent) ++level;
  return level;
}

void VirtualTree::setMultiline(VNode* node, bool multiline) {
  if (!node || node->multiline == multiline) return;
  node->multiline = multiline;
  node->measured = false;
  invalidate();
}

void VirtualTree::setExpanded(VNode* node, bool expanded) {
  if (!node) return;
  initNode(node);
  if (expanded) ensureChildren(node);
  if (expanded && node->children.empty()) return;
  if (node->expanded == expanded) return;
  if (!expanded && editNode_) {
    for (VNode* n = editNode_->parent; n; n = n->parent)
      if (n == node) {
        endEditNode();
        break;
      }
  }
  node->expanded = expanded;
  if (!expanded && focused_) {
    // A hidden focused row hands the focus to the row that hid it.
    for (VNode* n = focused_->parent; n; n = n->parent)
      if (n == node) {
        setFocusedNode(node);
        break;
      }
  }
  // The scroll bars follow at the next paint: expanding a thousand groups in a
  // row must not rebuild the visible rows a thousand times.
  if (isVisible(node)) structureChanged();
  if (OnExpandedChanged) OnExpandedChanged(node, expanded);
}

void VirtualTree::expand(VNode* node) { setExpanded(node, true); }
void VirtualTree::collapse(VNode* node) { setExpanded(node, false); }
void VirtualTree::toggle(VNode* node) {
  if (node) setExpanded(node, !node->expanded);
}

void VirtualTree::fullExpand(VNode* node) {
  if (node) {
    setExpanded(node, true);
    for (auto& child : node->children) fullExpand(child.get());
    return;
  }
  for (uint32_t i = 0; i < roots_.size(); ++i) fullExpand(rootAt(i));
}

void VirtualTree::fullCollapse(VNode* node) {
  if (node) {
    for (auto& child : node->children) fullCollapse(child.get());
    setExpanded(node, false);
    return;
  }
  for (auto& root : roots_)
    if (root) fullCollapse(root.get());
}

bool VirtualTree::isVisible(VNode* node) const {
  for (VNode* n = node ? node->parent : nullptr; n; n = n->parent)
    if (!n->expanded) return false;
  return node != nullptr;
}

// ---- Walking -------------------------------------------------------------

VNode* VirtualTree::getFirst() { return rootAt(0); }

VNode* VirtualTree::getFirstChild(VNode* node) {
  if (!node) return getFirst();
  ensureChildren(node);
  return node->children.empty() ? nullptr : initNode(node->children.front().get());
}

VNode* VirtualTree::getNextSibling(VNode* node) {
  if (!node) return nullptr;
  if (!node->parent) return rootAt(node->index + 1);
  auto& list = node->parent->children;
  return node->index + 1 < list.size() ? initNode(list[node->index + 1].get()) : nullptr;
}

VNode* VirtualTree::getNext(VNode* node) {
  if (!node) return nullptr;
  if (VNode* child = getFirstChild(node)) return child;
  for (VNode* n = node; n; n = n->parent)
    if (VNode* sibling = getNextSibling(n)) return sibling;
  return nullptr;
}

VNode* VirtualTree::getPrevious(VNode* node) {
  if (!node) return nullptr;
  VNode* previous = nullptr;
  if (node->index == 0) return node->parent;
  previous = node->parent ? initNode(node->parent->children[node->index - 1].get()) : rootAt(node->index - 1);
  // The last row of the previous sibling's subtree.
  while (true) {
    ensureChildren(previous);
    if (previous->children.empty()) return previous;
    previous = initNode(previous->children.back().get());
  }
}

VNode* VirtualTree::getFirstVisible() {
  ensureVisibleRows();
  return rowCount() == 0 ? nullptr : visibleNode(0);
}

VNode* VirtualTree::getLastVisible() {
  ensureVisibleRows();
  return rowCount() == 0 ? nullptr : visibleNode(rowCount() - 1);
}

VNode* VirtualTree::getNextVisible(VNode* node) {
  if (!node) return nullptr;
  ensureVisibleRows();
  const size_t row = visibleIndex(node);
  return row + 1 < rowCount() ? visibleNode(row + 1) : nullptr;
}

VNode* VirtualTree::getPreviousVisible(VNode* node) {
  if (!node) return nullptr;
  ensureVisibleRows();
  const size_t row = visibleIndex(node);
  return row > 0 && row < rowCount() ? visibleNode(row - 1) : nullptr;
}

size_t VirtualTree::absoluteIndex(VNode* node) {
  if (!node) return SIZE_MAX;
  // Rows before it: every earlier sibling's subtree on each level, plus its ancestors.
  std::function<size_t(VNode*)> subtreeSize = [&](VNode* n) -> size_t {
    size_t size = 1;
    if (n)
      for (auto& child : n->children) size += subtreeSize(child.get());
    return size;
  };
  size_t index = 0;
  for (VNode* n = node; n; n = n->parent) {
    auto& list = n->parent ? n->parent->children : roots_;
    for (uint32_t i = 0; i < n->index; ++i) index += subtreeSize(list[i].get());
    if (n->parent) ++index;
  }
  return index;
}

size_t VirtualTree::visibleCount() {
  ensureVisibleRows();
  return rowCount();
}

// ---- Visible rows and heights ---------------------------------------------

void VirtualTree::ensureVisibleRows() {
  if (!visibleDirty_) return;
  visibleDirty_ = false;
  visible_.clear();
  // While no top-level row is expanded, row i is root i: no list is built, and
  // a million virtual rows cost one array of estimated heights.
  flat_ = std::none_of(roots_.begin(), roots_.end(), [](const auto& root) { return root && root->expanded; });
  if (flat_) {
    heights_.reset(roots_.size(), defaultNodeHeight);
    for (const auto& root : roots_)
      if (root) {
        root->visiblePos = root->index;
        if (root->height > 0 && root->height != defaultNodeHeight) heights_.setHeight(root->index, root->height);
      }
    return;
  }
  visible_.reserve(roots_.size());
  std::vector<int> heights;
  heights.reserve(roots_.size());
  std::function<void(VNode*)> addChildren = [&](VNode* parent) {
    for (auto& child : parent->children) {
      child->visiblePos = visible_.size();
      visible_.push_back(VisibleRow::of(child.get()));
      heights.push_back(child->height > 0 ? child->height : defaultNodeHeight);
      if (child->expanded) addChildren(child.get());
    }
  };
  for (uint32_t i = 0; i < roots_.size(); ++i) {
    VNode* root = roots_[i].get();
    if (root) root->visiblePos = visible_.size();
    visible_.push_back(root ? VisibleRow::of(root) : VisibleRow::virtualRoot(i));
    heights.push_back(root && root->height > 0 ? root->height : defaultNodeHeight);
    if (root && root->expanded) addChildren(root);
  }
  heights_.assign(std::move(heights));
}

size_t VirtualTree::rowCount() const { return flat_ ? roots_.size() : visible_.size(); }

VNode* VirtualTree::visibleNode(size_t row) {
  if (flat_) {
    VNode* node = rootAt(static_cast<uint32_t>(row));
    node->visiblePos = row;
    return node;
  }
  const VisibleRow entry = visible_[row];
  if (VNode* node = entry.node()) return initNode(node);
  VNode* node = rootAt(entry.rootIndex());
  // rootAt may have expanded the row, which marks visible_ for rebuilding;
  // until then the entry can point at the node.
  if (row < visible_.size() && visible_[row].bits == entry.bits) {
    visible_[row] = VisibleRow::of(node);
    node->visiblePos = row;
  }
  return node;
}

size_t VirtualTree::visibleIndex(VNode* node) {
  ensureVisibleRows();
  if (!node) return SIZE_MAX;
  if (flat_) return node->parent ? SIZE_MAX : node->index;
  if (node->visiblePos < visible_.size() && visible_[node->visiblePos].holds(node)) {
    visible_[node->visiblePos] = VisibleRow::of(node);
    return node->visiblePos;
  }
  for (size_t i = 0; i < visible_.size(); ++i)
    if (visible_[i].holds(node)) {
      visible_[i] = VisibleRow::of(node);
      node->visiblePos = i;
      return i;
    }
  return SIZE_MAX;
}

int VirtualTree::measure(size_t row) {
  VNode* node = visibleNode(row);
  if (visibleDirty_) return node->height;  // the caller restarts
  if (!node->measured) {
    int height = defaultNodeHeight;
    if (options.variableNodeHeight && OnMeasureItem) {
      HGDIOBJ old = SelectObject(measureDC_, font(fontName, fontHeight, false));
      OnMeasureItem(measureDC_, node, height);
      SelectObject(measureDC_, old);
    }
    node->height = std::max(height, 1);
    node->measured = true;
    ++measureCalls_;
  }
  if (heights_.height(row) != node->height) heights_.setHeight(row, node->height);
  return node->height;
}

int VirtualTree::nodeHeight(VNode* node) {
  const size_t row = visibleIndex(node);
  if (row == SIZE_MAX) return node ? node->height : 0;
  return measure(row);
}

void VirtualTree::reinitHeights() {
  std::function<void(VNode*)> mark = [&](VNode* node) {
    node->measured = false;
    for (auto& child : node->children) mark(child.get());
  };
  for (auto& root : roots_)
    if (root) mark(root.get());
  invalidate();
}

void VirtualTree::reinitHeight(VNode* node) {
  if (!node) return;
  invalidateNode(node);
}

int64_t VirtualTree::totalHeight() {
  ensureVisibleRows();
  return heights_.total();
}

void VirtualTree::measureViewport() {
  const RECT area = clientArea();
  const int64_t viewHeight = area.bottom - area.top;
  for (int attempt = 0; attempt < 8; ++attempt) {
    ensureVisibleRows();
    const int64_t maxOffset = std::max<int64_t>(0, heights_.total() - viewHeight);
    offsetY_ = std::clamp<int64_t>(offsetY_, 0, maxOffset);
    size_t row = heights_.rowAt(offsetY_);
    int64_t y = heights_.top(row);
    while (row < rowCount() && y < offsetY_ + viewHeight && !visibleDirty_) {
      y += measure(row);
      ++row;
    }
    if (!visibleDirty_) {
      // Rows at the end may have shrunk: keep the view filled.
      const int64_t newMax = std::max<int64_t>(0, heights_.total() - viewHeight);
      if (offsetY_ > newMax) {
        offsetY_ = newMax;
        continue;
      }
      return;
    }
  }
}

// ---- Focus and selection ---------------------------------------------------

bool VirtualTree::isFocusedCell(VNode* node, int column) const {
  return node && node == focused_ && (!options.extendedFocus || column == focusedColumn_);
}

void VirtualTree::setSelected(VNode* node, bool selected) {
  if (!node || node->selected == selected) return;
  node->selected = selected;
  if (selected)
    selection_.push_back(node);
  else
    selection_.erase(std::remove(selection_.begin(), selection_.end(), node), selection_.end());
  invalidate();
}

void VirtualTree::clearSelection() {
  for (VNode* node : selection_) {
    node->selected = false;
    invalidate();
  }
  selection_.clear();
}

void VirtualTree::setFocus(VNode* node, int column) {
  if (column < 0 || column >= static_cast<int>(columns.size())) column = focusedColumn_;
  if (node == focused_ && column == focusedColumn_) return;
  if (editLink_ && (node != editNode_ || column != editColumn_)) endEditNode();
  invalidate();
  focused_ = node;
  focusedColumn_ = column;
  if (node) initNode(node);
  if (OnFocusChanged) OnFocusChanged(node, column);
}

void VirtualTree::setFocusedNode(VNode* node) { setFocus(node, focusedColumn_); }
void VirtualTree::setFocusedColumn(int column) { setFocus(focused_, column); }

void VirtualTree::moveFocus(VNode* node) {
  if (!node) return;
  clearSelection();
  setSelected(node, true);
  setFocus(node, focusedColumn_);
  scrollIntoView(node);
}

// ---- Sorting -------------------------------------------------------------

void VirtualTree::sortTree(int column, SortDirection direction) {
  sortColumn = column;
  sortDirection = direction;
  if (!OnCompareNodes) {
    invalidate();
    return;
  }
  for (uint32_t i = 0; i < roots_.size(); ++i) rootAt(i);
  auto less = [&](const std::unique_ptr<VNode>& a, const std::unique_ptr<VNode>& b) {
    const int result = OnCompareNodes(a.get(), b.get(), column);
    return direction == SortDirection::Ascending ? result < 0 : result > 0;
  };
  std::function<void(std::vector<std::unique_ptr<VNode>>&)> sortList = [&](auto& list) {
    std::stable_sort(list.begin(), list.end(), less);
    for (uint32_t i = 0; i < list.size(); ++i) {
      list[i]->index = i;
      if (list[i]->childrenInitialized) {
        for (auto& child : list[i]->children) initNode(child.get());
        sortList(list[i]->children);
      }
    }
  };
  sortList(roots_);
  structureChanged();
  if (focused_) scrollIntoView(focused_);
}

// ---- Editing ---------------------------------------------------------------

bool VirtualTree::editNode(VNode* node, int column) {
  if (!options.editable || !node || column < 0 || column >= static_cast<int>(columns.size())) return false;
  if (editLink_ && !endEditNode()) return false;
  if (!OnCreateEditor) return false;
  std::unique_ptr<EditLink> link = OnCreateEditor(node, column);
  if (!link) return false;
  scrollIntoView(node);
  editNode_ = node;
  editColumn_ = column;
  if (!link->prepareEdit(*this, node, column)) {
    editNode_ = nullptr;
    editColumn_ = -1;
    retiredLinks_.push_back(std::move(link));
    retireEditor();
    if (OnEditCancelled) OnEditCancelled(column);
    return false;
  }
  editLink_ = std::move(link);
  editLink_->setBounds(displayRect(node, column));
  editLink_->beginEdit();
  return true;
}

bool VirtualTree::endEditNode() {
  if (!editLink_) return false;
  std::unique_ptr<EditLink> link = std::move(editLink_);
  VNode* node = editNode_;
  const int column = editColumn_;
  editNode_ = nullptr;
  editColumn_ = -1;
  const bool hadFocus = hwnd_ && GetFocus() && IsChild(hwnd_, GetFocus());
  link->endEdit();
  retiredLinks_.push_back(std::move(link));
  retireEditor();
  if (hadFocus) SetFocus(hwnd_);
  if (OnEdited) OnEdited(node, column);
  invalidate();
  return true;
}

bool VirtualTree::cancelEditNode() {
  if (!editLink_) return false;
  std::unique_ptr<EditLink> link = std::move(editLink_);
  const int column = editColumn_;
  editNode_ = nullptr;
  editColumn_ = -1;
  const bool hadFocus = hwnd_ && GetFocus() && IsChild(hwnd_, GetFocus());
  link->cancelEdit();
  retiredLinks_.push_back(std::move(link));
  retireEditor();
  if (hadFocus) SetFocus(hwnd_);
  if (OnEditCancelled) OnEditCancelled(column);
  invalidate();
  return true;
}

void VirtualTree::updateEditBounds() {
  if (!editLink_ || !editNode_) return;
  const RECT cell = displayRect(editNode_, editColumn_);
  const RECT area = clientArea();
  // An editor whose row scrolled out (or under the header) ends rather than
  // float over the header.
  if (cell.top < area.top || cell.top >= area.bottom) {
    endEditNode();
    return;
  }
  editLink_->setBounds(cell);
}

}  // namespace ui
