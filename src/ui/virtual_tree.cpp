// The tree's window over its model and layout: creation, rows as the window
// sees them, focus and selection, geometry, scrolling and the in-place editor.

#include "ui/virtual_tree.h"

#include <algorithm>

#include "ui/tree_header.h"

namespace ui {

namespace {

constexpr wchar_t kClassName[] = L"ZentrovaVirtualTree";

}  // namespace

// Zero when the header is hidden, so clientArea then starts at the top of the window.
int VirtualTree::headerHeight() const { return header_->height(); }

ShiftState ShiftState::current() {
  ShiftState state;
  // GetKeyState reports the key state as of the message being handled; a negative value means the
  // key is down.
  state.shift = GetKeyState(VK_SHIFT) < 0;
  state.ctrl = GetKeyState(VK_CONTROL) < 0;
  state.alt = GetKeyState(VK_MENU) < 0;
  return state;
}

// Each model hook forwards to the public event and checks it at call time, so events may be set or
// cleared after construction. A structure change resets the layout before the repaint, and row
// heights come from measureRow.
VirtualTree::VirtualTree() : header_(std::make_unique<TreeHeader>(*this)) {
  model_.OnInitNode = [this](VNode* parent, VNode* node, InitFlags& flags) {
    if (OnInitNode) OnInitNode(parent, node, flags);
  };
  // With no handler, an expanded row gets zero children.
  model_.OnInitChildren = [this](VNode* node) { return OnInitChildren ? OnInitChildren(node) : 0u; };
  model_.OnFreeNode = [this](VNode* node) {
    if (OnFreeNode) OnFreeNode(node);
  };
  model_.OnExpandedChanged = [this](VNode* node, bool expanded) {
    if (OnExpandedChanged) OnExpandedChanged(node, expanded);
  };
  model_.OnStructureChanged = [this] {
    layout_.structureChanged();
    invalidate();
  };
  model_.OnRemoving = [this](VNode* node) { beforeRemoving(node); };
  model_.OnCollapsing = [this](VNode* node) { beforeCollapsing(node); };
  layout_.measureNode = [this](VNode* node) { return measureRow(node); };
}

// The editor links are dropped before destroy(), so no editor outlives the tree's window.
VirtualTree::~VirtualTree() {
  // Handlers may refer to an owner that is going away: none runs from here on.
  OnFreeNode = nullptr;
  OnEdited = nullptr;
  OnEditCancelled = nullptr;
  OnFocusChanged = nullptr;
  editLink_.reset();
  retiredLinks_.clear();
  destroy();
}

// Forgets the hint window's handle once the tree's window has gone.
void VirtualTree::onDestroyed() { hint_ = nullptr; }

void VirtualTree::create(HWND parent, const RECT& bounds, int id) {
  // The cached bar states are reset because setScrollBar skips a state equal to the last one, and
  // the new window has no bars set yet.
  vertBar_ = horzBar_ = {};
  Window::create({.className = kClassName,
                  .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN,
                  .parent = parent,
                  .bounds = bounds,
                  .id = id});
  const int dpi = windowDpi(handle());
  // dpi_ starts at the design DPI, so the first create scales the design widths to the window's
  // DPI. Scaling happens only when the two differ.
  if (dpi != dpi_) {
    scaleColumns(dpi_, dpi);
    dpi_ = dpi;
  }
  refresh();
}

void VirtualTree::scaleColumns(int from, int to) {
  for (TreeColumn& column : columns) {
    // MulDiv rounds. For example, 350 at 96 dpi becomes 525 at 144 dpi.
    column.width = MulDiv(column.width, to, from);
    column.minWidth = MulDiv(column.minWidth, to, from);
  }
}

void VirtualTree::setDpi(int dpi) {
  if (dpi <= 0 || dpi == dpi_) return;
  // The editor shows a font of the old size, which goes with the cache.
  if (editLink_) cancelEditNode();
  scaleColumns(dpi_, dpi);
  // The horizontal offset is scaled with the columns, so the same content stays at the left edge.
  offsetX_ = MulDiv(offsetX_, dpi, dpi_);
  dpi_ = dpi;
  // Cached fonts were created at the old scaled size, so they and the hint text based on them are
  // dropped. Every row is measured again when next shown.
  fonts_.clear();
  hintText_.clear();
  layout_.invalidateHeights();
  refresh();
}

void VirtualTree::setBounds(const RECT& bounds) {
  if (handle())
    SetWindowPos(handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void VirtualTree::refresh() {
  // columnOrder is rebuilt as the identity only when its length no longer matches columns. A
  // reordering therefore survives a refresh while the column count stays the same.
  if (columnOrder.size() != columns.size()) {
    columnOrder.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) columnOrder[i] = static_cast<int>(i);
  }
  if (focusedColumn_ >= static_cast<int>(columns.size())) focusedColumn_ = 0;
  layout_.defaultNodeHeight = scaled(defaultNodeHeight);
  layoutColumns();
  updateScrollBars();
  invalidate();
}

bool VirtualTree::hasKeyboardFocus() const { return handle() && GetFocus() == handle(); }

void VirtualTree::invalidate() {
  // While invalidPending_ is set, later calls send nothing; passing FALSE leaves the background
  // unerased.
  if (handle() && !invalidPending_) {
    invalidPending_ = true;
    InvalidateRect(handle(), nullptr, FALSE);
  }
}

void VirtualTree::invalidateNode(VNode* node) {
  // Its texts may have changed (a status arriving from a worker): it is
  // measured again when painted. Rows below may move, so the lot is repainted;
  // it is one BitBlt.
  layout_.invalidateHeight(node);
  invalidate();
}

HFONT VirtualTree::font(const std::wstring& name, int height, bool bold) {
  // Entries are keyed by design height, weight and name, and each font is created at the scaled
  // height. A returned handle stays valid until setDpi clears the cache.
  for (const auto& entry : fonts_)
    if (entry.height == height && entry.bold == bold && entry.name == name) return entry.font.handle();
  fonts_.push_back({name, height, bold, Font::fromPixels(name, scaled(height), bold)});
  return fonts_.back().font.handle();
}

// ---- Rows ------------------------------------------------------------------

void VirtualTree::beforeRemoving(VNode* node) {
  // Removal cancels rather than ends an edit inside the subtree, so OnEdited never gets a row
  // about to be freed. The focus is dropped without OnFocusChanged.
  if (editNode_ && TreeModel::isAncestor(node, editNode_)) cancelEditNode();
  if (focused_ && TreeModel::isAncestor(node, focused_)) focused_ = nullptr;
}

void VirtualTree::beforeCollapsing(VNode* node) {
  // Only rows below the collapsing row are affected: an edit there is ended (committed). The focus
  // moves to the collapsing row through setFocusedNode, so OnFocusChanged does run.
  if (editNode_ && editNode_ != node && TreeModel::isAncestor(node, editNode_)) endEditNode();
  // A hidden focused row hands the focus to the row that hid it.
  if (focused_ && focused_ != node && TreeModel::isAncestor(node, focused_)) setFocusedNode(node);
}

void VirtualTree::clear() {
  // The edit is cancelled before the model frees the row the editor points at.
  if (editLink_) cancelEditNode();
  model_.clear();
  focused_ = nullptr;
  layout_.setOffset(0, 0);
  updateScrollBars();
}

void VirtualTree::setRootNodeCount(uint32_t count) {
  // Existing rows are freed first; setChildCount(nullptr, n) also comes here.
  clear();
  model_.setRootNodeCount(count);
  updateScrollBars();
}

void VirtualTree::setChildCount(VNode* node, uint32_t count) {
  if (!node) {
    setRootNodeCount(count);
    return;
  }
  model_.setChildCount(node, count);
}

void VirtualTree::setMultiline(VNode* node, bool multiline) {
  if (model_.setMultiline(node, multiline)) invalidate();
}

void VirtualTree::toggle(VNode* node) {
  if (node) setExpanded(node, !node->isExpanded());
}

VNode* VirtualTree::getFirstVisible() { return layout_.rowCount() == 0 ? nullptr : layout_.nodeAtRow(0); }

VNode* VirtualTree::getLastVisible() {
  const size_t rows = layout_.rowCount();
  return rows == 0 ? nullptr : layout_.nodeAtRow(rows - 1);
}

VNode* VirtualTree::getNextVisible(VNode* node) {
  if (!node) return nullptr;
  // rowOf gives the row's index among the visible rows.
  const size_t row = layout_.rowOf(node);
  return row + 1 < layout_.rowCount() ? layout_.nodeAtRow(row + 1) : nullptr;
}

VNode* VirtualTree::getPreviousVisible(VNode* node) {
  if (!node) return nullptr;
  const size_t row = layout_.rowOf(node);
  // The upper bound also rejects a row that is not among the visible rows.
  return row > 0 && row < layout_.rowCount() ? layout_.nodeAtRow(row - 1) : nullptr;
}

// ---- Heights ---------------------------------------------------------------

int VirtualTree::measureRow(VNode* node) {
  // The handler starts from the scaled default height and may change it. It runs only with
  // variableNodeHeight, with the tree's normal font selected in the measuring DC, and
  // SelectedObject restores the DC afterwards.
  int height = scaled(defaultNodeHeight);
  if (options.variableNodeHeight && OnMeasureItem) {
    SelectedObject selected(measureDC_.get(), font(fontName, fontHeight, false));
    OnMeasureItem(measureDC_.get(), node, height);
  }
  return height;
}

void VirtualTree::reinitHeights() {
  layout_.invalidateHeights();
  invalidate();
}

void VirtualTree::reinitHeight(VNode* node) {
  if (node) invalidateNode(node);
}

// ---- Focus and selection -----------------------------------------------------

void VirtualTree::setSelected(VNode* node, bool selected) {
  if (model_.setSelected(node, selected)) invalidate();
}

void VirtualTree::clearSelection() {
  if (model_.clearSelection()) invalidate();
}

void VirtualTree::setFocus(VNode* node, int column) {
  // An out-of-range column keeps the current focused column. A null node clears the focus.
  if (column < 0 || column >= static_cast<int>(columns.size())) column = focusedColumn_;
  if (node == focused_ && column == focusedColumn_) return;
  // An edit in any other cell is ended (committed) before the focus moves.
  if (editLink_ && (node != editNode_ || column != editColumn_)) endEditNode();
  invalidate();
  focused_ = node;
  focusedColumn_ = column;
  // initNode runs before OnFocusChanged, so OnInitNode has already decided the row's flags when
  // the handler sees it.
  if (node) model_.initNode(node);
  if (OnFocusChanged) OnFocusChanged(node, column);
}

void VirtualTree::setFocusedNode(VNode* node) { setFocus(node, focusedColumn_); }
void VirtualTree::setFocusedColumn(int column) { setFocus(focused_, column); }

void VirtualTree::moveFocus(VNode* node) {
  if (!node) return;
  // This gives a single selection on the row that takes the focus.
  clearSelection();
  setSelected(node, true);
  setFocus(node, focusedColumn_);
  scrollIntoView(node);
}

// ---- Sorting ---------------------------------------------------------------

void VirtualTree::sortTree(int column, SortDirection direction) {
  // The column and direction are stored even without a comparer, so the header's glyph still
  // follows the click.
  sortColumn = column;
  sortDirection = direction;
  if (!OnCompareNodes) {
    invalidate();
    return;
  }
  // The lambda captures by reference, which holds because the sort runs within this call.
  model_.sort([&](VNode* a, VNode* b) { return OnCompareNodes(a, b, column); }, direction);
  // The focused row is kept on screen after its position changes.
  if (focused_) scrollIntoView(focused_);
}

// ---- Geometry --------------------------------------------------------------

RECT VirtualTree::clientArea() const {
  RECT rect{0, 0, 0, 0};
  if (handle()) GetClientRect(handle(), &rect);
  // top is clamped to bottom, so the area's height is never negative when the window is shorter
  // than the header.
  rect.top = std::min<LONG>(rect.bottom, headerHeight());
  return rect;
}

int64_t VirtualTree::viewHeight() const {
  const RECT area = clientArea();
  return area.bottom - area.top;
}

void VirtualTree::layoutColumns() {
  if (columnOrder.size() != columns.size()) return;
  if (!options.autoResize || autoSizeColumn < 0 || autoSizeColumn >= static_cast<int>(columns.size()) || !handle())
    return;
  RECT client;
  GetClientRect(handle(), &client);
  int others = 0;
  // Every other column counts, whatever its position in columnOrder.
  for (size_t i = 0; i < columns.size(); ++i)
    if (static_cast<int>(i) != autoSizeColumn) others += columns[i].width;
  TreeColumn& column = columns[autoSizeColumn];
  // For example, a client width of 900 with others at 350 gives 550; with others at 880 it gives
  // minWidth.
  const int width = std::max<int>(column.minWidth, client.right - others);
  if (width != column.width) {
    column.width = width;
    // OnColumnResize fires only when the width actually changes.
    if (OnColumnResize) OnColumnResize(autoSizeColumn);
  }
}

void VirtualTree::setColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  width = std::max(width, columns[column].minWidth);
  if (columns[column].width == width) return;
  columns[column].width = width;
  if (OnColumnResize) OnColumnResize(column);
  // The auto-size column is fitted again afterwards, so widening one column narrows that column
  // down to its minWidth.
  layoutColumns();
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

void VirtualTree::moveColumn(int column, int position) {
  auto it = std::find(columnOrder.begin(), columnOrder.end(), column);
  if (it == columnOrder.end()) return;
  columnOrder.erase(it);
  // position indexes the order after the column is removed, and out-of-range values go to the
  // nearest end.
  position = std::clamp(position, 0, static_cast<int>(columnOrder.size()));
  columnOrder.insert(columnOrder.begin() + position, column);
  updateEditBounds();
  invalidate();
}

RECT VirtualTree::displayRect(VNode* node, int column) {
  RECT rect{0, 0, 0, 0};
  const size_t row = layout_.rowOf(node);
  // A row that is not visible, or an out-of-range column, gives an all-zero rect.
  if (row == SIZE_MAX || column < 0 || column >= static_cast<int>(columns.size())) return rect;
  const int height = layout_.measure(row);
  // Content coordinates become client coordinates, so a scrolled-out row gets a top above the
  // header or below the window.
  const int64_t top = layout_.rowTop(row) - layout_.offset() + headerHeight();
  rect.left = columnClientX(column);
  rect.right = rect.left + columns[column].width;
  rect.top = static_cast<LONG>(top);
  rect.bottom = static_cast<LONG>(top + height);
  return rect;
}

CellMetrics VirtualTree::cellMetrics() const {
  CellMetrics metrics;
  metrics.cellMargin = scaled(cellMargin);
  metrics.textMargin = scaled(textMargin);
  metrics.indent = scaled(indent);
  // Shown root buttons also indent top-level rows, so there is room to draw their buttons.
  metrics.indentRoots = options.indentRoots || (options.showButtons && options.showRootButtons);
  metrics.vertGridLines = options.vertGridLines;
  metrics.horzGridLines = options.horzGridLines;
  return metrics;
}

CellBox VirtualTree::cellBox(VNode* node, int column) {
  const RECT r = displayRect(node, column);
  return ui::cellBox(Box{r.left, r.top, r.right, r.bottom}, nodeLevel(node), column == mainColumn, cellMetrics());
}

int VirtualTree::cellTextAreaWidth(VNode* node, int column) const {
  if (column < 0 || column >= static_cast<int>(columns.size())) return 0;
  // Only the width matters here: a cell at the origin has the same text width.
  const CellBox box =
      ui::cellBox(Box{0, 0, columns[column].width, 0}, nodeLevel(node), column == mainColumn, cellMetrics());
  // A column narrower than its indent and margins gives 0, not a negative width.
  return std::max(box.text.width(), 0);
}

VNode* VirtualTree::nodeAt(POINT client, int* column) {
  // The column is reported even when y falls outside the rows.
  if (column) *column = columnAt(client.x);
  const RECT area = clientArea();
  if (client.y < area.top || client.y >= area.bottom) return nullptr;
  const size_t row = layout_.rowAt(layout_.offset() + client.y - area.top);
  return row < layout_.rowCount() ? layout_.nodeAtRow(row) : nullptr;
}

// ---- Scrolling -------------------------------------------------------------

void VirtualTree::updateScrollBars() {
  if (!handle()) return;
  const RECT area = clientArea();
  const int64_t total = layout_.totalHeight();
  const int64_t view = area.bottom - area.top;
  // Setting the current offset again makes the layout re-clamp it against the new total and view
  // height.
  layout_.setOffset(layout_.offset(), view);
  // The range is inclusive with nPage as the view. For example, a total of 1000 and a view of 300
  // give max 999 and page 300. The total and position are capped at INT32_MAX.
  setScrollBar(SB_VERT,
               {static_cast<int>(std::min<int64_t>(total, INT32_MAX) - 1), static_cast<int>(std::max<int64_t>(view, 0)),
                static_cast<int>(std::min<int64_t>(layout_.offset(), INT32_MAX))},
               vertBar_);
  lastTotal_ = total;

  const int width = columnLayout().contentWidth();
  // The horizontal offset may go at most as far as the content's width minus the client width.
  offsetX_ = std::clamp(offsetX_, 0, std::max<int>(0, width - static_cast<int>(area.right)));
  setScrollBar(SB_HORZ, {width - 1, static_cast<int>(std::max<LONG>(area.right, 0)), offsetX_}, horzBar_);
}

void VirtualTree::setScrollBar(int bar, ScrollBarState state, ScrollBarState& last) {
  if (state == last) return;
  // Noted first: showing or hiding the bar resizes the client area, and the
  // tree sets its bars again from inside this call.
  last = state;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = state.max;
  info.nPage = static_cast<UINT>(state.page);
  info.nPos = state.pos;
  SetScrollInfo(handle(), bar, &info, TRUE);
}

void VirtualTree::setScrollTop(int64_t y) {
  // When setOffset reports no change, the bars, editor and window are left as they are.
  if (!layout_.setOffset(y, viewHeight())) return;
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

void VirtualTree::setScrollLeft(int x) {
  const RECT area = clientArea();
  // This uses the same clamp as updateScrollBars: 0 up to the content width minus the client
  // width.
  x = std::clamp(x, 0, std::max<int>(0, columnLayout().contentWidth() - static_cast<int>(area.right)));
  if (x == offsetX_) return;
  offsetX_ = x;
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

void VirtualTree::scrollIntoView(VNode* node, bool center) {
  if (!node) return;
  // Every collapsed ancestor is expanded first, so the row has a place among the visible rows.
  for (VNode* parent = node->parent(); parent; parent = parent->parent())
    if (!parent->isExpanded()) expand(parent);
  size_t row = layout_.rowOf(node);
  if (row == SIZE_MAX) return;
  const int64_t view = viewHeight();
  const int64_t offset = layout_.offset();
  const int height = layout_.measure(row);
  int64_t top = layout_.rowTop(row);
  if (center) {
    // For example, top 1000, view 300 and height 20 give a scroll top of 860, which centres the
    // row.
    setScrollTop(top - (view - height) / 2);
  } else if (top < offset) {
    setScrollTop(top);
  } else if (top + height > offset + view) {
    // Measure the rows that will show above it, so that it really ends at the bottom.
    int64_t above = 0;
    // The rows that will show above it are measured until they fill the view, or until row 0.
    for (size_t r = row; r-- > 0 && above < view;) above += layout_.measure(r);
    // The row's top is read again because measuring rows above it can change their heights and so
    // move it.
    row = layout_.rowOf(node);
    top = layout_.rowTop(row);
    setScrollTop(top + height - view);
  }
}

// ---- Editing ---------------------------------------------------------------

bool VirtualTree::editNode(VNode* node, int column) {
  // An open edit must end first; a failing end leaves it open and returns false.
  if (!options.editable || !node || column < 0 || column >= static_cast<int>(columns.size())) return false;
  if (editLink_ && !endEditNode()) return false;
  if (!OnCreateEditor) return false;
  std::unique_ptr<EditLink> link = OnCreateEditor(node, column);
  if (!link) return false;
  scrollIntoView(node);
  // editNode_ and editColumn_ are set before prepareEdit, so the link sees the tree already
  // editing this cell.
  editNode_ = node;
  editColumn_ = column;
  if (!link->prepareEdit(*this, node, column)) {
    editNode_ = nullptr;
    editColumn_ = -1;
    // A link that fails to prepare is retired like one that finished, not destroyed here.
    retiredLinks_.push_back(std::move(link));
    retireEditor();
    if (OnEditCancelled) OnEditCancelled(column);
    return false;
  }
  editLink_ = std::move(link);
  // The bounds are taken after scrollIntoView, so the editor covers the cell where it now shows.
  editLink_->setBounds(displayRect(node, column));
  editLink_->beginEdit();
  return true;
}

bool VirtualTree::endEditNode() {
  if (!editLink_) return false;
  // The tree's edit state is cleared before endEdit, so calls the link makes back into the tree
  // see no edit in progress.
  std::unique_ptr<EditLink> link = std::move(editLink_);
  VNode* node = editNode_;
  const int column = editColumn_;
  editNode_ = nullptr;
  editColumn_ = -1;
  // The focus is checked before endEdit hides the editor. It goes back to the tree only if a child
  // window of the tree had it.
  const bool hadFocus = handle() && GetFocus() && IsChild(handle(), GetFocus());
  link->endEdit();
  retiredLinks_.push_back(std::move(link));
  retireEditor();
  if (hadFocus) SetFocus(handle());
  // The node and column were saved before the state was cleared.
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
  // Same order as endEditNode; OnEditCancelled gets only the column.
  const bool hadFocus = handle() && GetFocus() && IsChild(handle(), GetFocus());
  link->cancelEdit();
  retiredLinks_.push_back(std::move(link));
  retireEditor();
  if (hadFocus) SetFocus(handle());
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
