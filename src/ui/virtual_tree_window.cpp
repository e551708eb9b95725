// The tree's window: class registration, geometry, scrolling, painting (into a
// memory DC, so nothing flickers), the header, the mouse and the keyboard.

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "ui/text_layout.h"
#include "ui/virtual_tree.h"
#include "ui/window.h"

namespace ui {

namespace {

// Window class name, registered by registerClassOnce and used by create.
constexpr wchar_t kClassName[] = L"ZentrovaVirtualTree";
// Private message that retireEditor posts to the tree. handleMessage answers it by clearing
// retiredLinks_, so editors are released only after the call that ended them has returned.
constexpr UINT kReleaseEditors = WM_APP + 0x71;
constexpr UINT kReflectBase = 0x2000;  // the usual offset for reflected notifications
// Pixels either side of a column's right edge where a header press starts a resize instead of a
// click or a drag.
constexpr int kDividerSlop = 3;
// A header press turns into a column drag only after the pointer has moved more than this many
// pixels sideways.
constexpr int kDragThreshold = 4;

// Finds the module that holds this code from the address of this function. The class and windows
// are then tied to the module containing the window procedure, not to the process's main
// executable. With UNCHANGED_REFCOUNT, no FreeLibrary is owed.
HINSTANCE thisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, which onMouseDown uses for double clicks.
// No background brush is set: painting covers the whole client area, and WM_ERASEBKGND is
// swallowed.
void registerClassOnce(WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = thisModule();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  registerModuleClass(wc);
}

// ETO_OPAQUE with no text fills the rectangle in the background colour without creating a brush.
// The DC's background colour is left changed.
void fillRect(HDC dc, const RECT& rect, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Any alignment other than Center or Right maps to left.
UINT alignmentFlag(Alignment alignment) {
  switch (alignment) {
    case Alignment::Center:
      return DT_CENTER;
    case Alignment::Right:
      return DT_RIGHT;
    default:
      return DT_LEFT;
  }
}

// Off-screen bitmap the size of the client area. onPaint draws into it and copies the result to
// the window in one BitBlt. The destructor puts the original bitmap back before deleting, because
// a bitmap still selected into a DC cannot be deleted.
class MemoryCanvas {
 public:
  // The bitmap is made compatible with the target DC rather than the new memory DC, which would
  // only yield a monochrome one.
  MemoryCanvas(HDC target, int width, int height)
      : dc_(CreateCompatibleDC(target)), bitmap_(CreateCompatibleBitmap(target, width, height)) {
    old_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Copying is deleted so each handle is released exactly once.
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace

// ---- Window --------------------------------------------------------------

LRESULT CALLBACK VirtualTree::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The VirtualTree passed as lpCreateParams is stored in GWLP_USERDATA at WM_NCCREATE, the first
  // message that carries it; anything earlier goes to DefWindowProcW. Exceptions stop here so they
  // never unwind through the system's message dispatch.
  try {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* self = static_cast<VirtualTree*>(create->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<VirtualTree*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    // WM_NCDESTROY is the last message, so the link is cut both ways; later calls see hwnd_ as
    // null and do nothing. The tooltip is owned by this window and is destroyed with it, so its
    // handle is dropped too.
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
      self->hint_ = nullptr;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
  } catch (...) {
    // Returning FALSE from WM_NCCREATE makes CreateWindowExW fail, so create sees a null handle.
    return message == WM_NCCREATE ? FALSE : DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// hwnd_ is set during WM_NCCREATE, before CreateWindowExW returns, so refresh below runs against a
// live window. The id becomes the control id the parent sees.
void VirtualTree::create(HWND parent, const RECT& bounds, int id) {
  registerClassOnce(&VirtualTree::windowProc);
  HWND hwnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                                                      WS_CLIPCHILDREN,
                              bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), thisModule(), this);
  if (!hwnd) return;
  refresh();
}

void VirtualTree::setBounds(const RECT& bounds) {
  if (hwnd_)
    SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// When the number of columns has changed, the display order is reset to identity (3 columns give
// 0,1,2), which drops any user reordering. layoutColumns runs before updateScrollBars because the
// horizontal range depends on the auto-sized width.
void VirtualTree::refresh() {
  if (columnOrder.size() != columns.size()) {
    columnOrder.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) columnOrder[i] = static_cast<int>(i);
  }
  if (focusedColumn_ >= static_cast<int>(columns.size())) focusedColumn_ = 0;
  layoutColumns();
  updateScrollBars();
  invalidate();
}

bool VirtualTree::hasKeyboardFocus() const { return hwnd_ && GetFocus() == hwnd_; }

// invalidPending_ coalesces requests: many calls before the next WM_PAINT cause one
// InvalidateRect, and onPaint clears the flag. No erase is asked for, since painting covers
// everything.
void VirtualTree::invalidate() {
  if (hwnd_ && !invalidPending_) {
    invalidPending_ = true;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
}

void VirtualTree::invalidateNode(VNode* node) {
  // Its texts may have changed (a status arriving from a worker): it is
  // measured again when painted. Rows below may move, so the lot is repainted;
  // it is one BitBlt.
  if (node) node->measured = false;
  invalidate();
}

// Linear cache keyed on name, height and weight; fonts stay in fonts_ once created. A negative
// height asks for character height rather than cell height.
HFONT VirtualTree::font(const std::wstring& name, int height, bool bold) {
  for (const auto& entry : fonts_)
    if (entry.height == height && entry.bold == bold && entry.name == name) return entry.font;
  HFONT created = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              name.c_str());
  fonts_.push_back({name, height, bold, created});
  return created;
}

// ---- Geometry ------------------------------------------------------------

int VirtualTree::headerHeight() const {
  // Font height plus 8 pixels of padding, at least 17: a 12-pixel font gives 20, an 8-pixel font
  // gives 17.
  if (!options.showHeader) return 0;
  return std::max(headerFontHeight + 8, 17);
}

RECT VirtualTree::clientArea() const {
  RECT rect{0, 0, 0, 0};
  if (hwnd_) GetClientRect(hwnd_, &rect);
  // Clamping top to bottom means a window shorter than the header yields an empty area rather than
  // an inverted one.
  rect.top = std::min<LONG>(rect.bottom, headerHeight());
  return rect;
}

int VirtualTree::contentWidth() const {
  int width = 0;
  for (const auto& column : columns) width += column.width;
  return width;
}

// Position in content coordinates, summing widths in display order. With widths 50, 80, 30 and
// order {2,0,1}, column 0 starts at 30 and column 1 at 80. A column not in the order gets the
// total width.
int VirtualTree::columnLeft(int column) const {
  int x = 0;
  for (int index : columnOrder) {
    if (index == column) return x;
    x += columns[index].width;
  }
  return x;
}

// Example: order {0,1,2} with fixed flags true, false, true makes isFixed(2) false.
bool VirtualTree::isFixed(int column) const {
  // Only the leading run of fixed columns stays put: a fixed column after a
  // scrolling one scrolls with it.
  for (int index : columnOrder) {
    if (!columns[index].fixed) return false;
    if (index == column) return true;
  }
  return false;
}

int VirtualTree::fixedWidth() const {
  int width = 0;
  for (int index : columnOrder) {
    if (!columns[index].fixed) break;
    width += columns[index].width;
  }
  return width;
}

// Fixed columns ignore the horizontal scroll offset; the others shift left by offsetX_.
int VirtualTree::columnClientX(int column) const {
  return columnLeft(column) - (isFixed(column) ? 0 : offsetX_);
}

// A scrolling column partly under the fixed band can only be hit right of that band. With a fixed
// width of 100 and a column at x 60 of width 80, only 100 to 139 hit it. Returns -1 past the last
// column.
int VirtualTree::columnAt(int clientX) const {
  const int fixed = fixedWidth();
  for (int index : columnOrder) {
    const int x = columnClientX(index);
    const int left = isFixed(index) ? x : std::max(x, fixed);
    if (clientX >= left && clientX < x + columns[index].width) return index;
  }
  return -1;
}

// Gives autoSizeColumn whatever client width the other columns leave, but no less than its
// minWidth. With a 500-pixel client and others summing to 320 it gets 180; with a 300-pixel client
// and minWidth 50 it gets 50, and a horizontal scroll range appears. Nothing happens until
// columnOrder matches columns or while there is no window.
void VirtualTree::layoutColumns() {
  if (columnOrder.size() != columns.size()) return;
  if (!options.autoResize || autoSizeColumn < 0 || autoSizeColumn >= static_cast<int>(columns.size()) || !hwnd_)
    return;
  RECT client;
  GetClientRect(hwnd_, &client);
  int others = 0;
  for (size_t i = 0; i < columns.size(); ++i)
    if (static_cast<int>(i) != autoSizeColumn) others += columns[i].width;
  TreeColumn& column = columns[autoSizeColumn];
  const int width = std::max<int>(column.minWidth, client.right - others);
  if (width != column.width) {
    column.width = width;
    if (OnColumnResize) OnColumnResize(autoSizeColumn);
  }
}

// Widths below minWidth are raised to it. layoutColumns runs afterwards, so under autoResize the
// auto-size column absorbs the change, and a width set on that column itself is recomputed.
void VirtualTree::setColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  width = std::max(width, columns[column].minWidth);
  if (columns[column].width == width) return;
  columns[column].width = width;
  if (OnColumnResize) OnColumnResize(column);
  layoutColumns();
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

// position is an index into the order after the column is removed. Order {0,1,2} with
// moveColumn(0, 2) becomes {1,2} and then {1,2,0}; a too-large position means the end. Total width
// is unchanged, so the scroll bars are left alone.
void VirtualTree::moveColumn(int column, int position) {
  auto it = std::find(columnOrder.begin(), columnOrder.end(), column);
  if (it == columnOrder.end()) return;
  columnOrder.erase(it);
  position = std::clamp(position, 0, static_cast<int>(columnOrder.size()));
  columnOrder.insert(columnOrder.begin() + position, column);
  updateEditBounds();
  invalidate();
}

// Client coordinates, including the header offset. measure may compute the row's height first. A
// hidden node or bad column gives an empty rect.
RECT VirtualTree::displayRect(VNode* node, int column) {
  RECT rect{0, 0, 0, 0};
  const size_t row = visibleIndex(node);
  if (row == SIZE_MAX || column < 0 || column >= static_cast<int>(columns.size())) return rect;
  const int height = measure(row);
  const int64_t top = heights_.top(row) - offsetY_ + headerHeight();
  rect.left = columnClientX(column);
  rect.right = rect.left + columns[column].width;
  rect.top = static_cast<LONG>(top);
  rect.bottom = static_cast<LONG>(top + height);
  return rect;
}

// The column is reported even when y falls outside the rows. A y below the last row gives null.
VNode* VirtualTree::nodeAt(POINT client, int* column) {
  if (column) *column = columnAt(client.x);
  const RECT area = clientArea();
  if (client.y < area.top || client.y >= area.bottom) return nullptr;
  ensureVisibleRows();
  const size_t row = heights_.rowAt(offsetY_ + client.y - area.top);
  return row < rowCount() ? visibleNode(row) : nullptr;
}

// ---- Scrolling -------------------------------------------------------------

void VirtualTree::updateScrollBars() {
  // offsetY_ is clamped to [0, total − view]: a total of 1000 and a view of 300 allow 0 to 700.
  // The range and position are capped to int because SCROLLINFO holds ints. An empty tree gives
  // nMax −1, an empty range. lastTotal_ lets onPaint see whether measuring during painting changed
  // the total.
  if (!hwnd_) return;
  ensureVisibleRows();
  const RECT area = clientArea();
  const int64_t total = heights_.total();
  const int64_t viewHeight = area.bottom - area.top;
  offsetY_ = std::clamp<int64_t>(offsetY_, 0, std::max<int64_t>(0, total - viewHeight));
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = static_cast<int>(std::min<int64_t>(total, INT32_MAX) - 1);
  info.nPage = static_cast<UINT>(std::max<int64_t>(viewHeight, 0));
  info.nPos = static_cast<int>(std::min<int64_t>(offsetY_, INT32_MAX));
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  lastTotal_ = total;

  const int width = contentWidth();
  // Same clamp horizontally, with the client width as the page: content 900 in a 600-pixel client
  // allows offsets 0 to 300.
  offsetX_ = std::clamp(offsetX_, 0, std::max<int>(0, width - static_cast<int>(area.right)));
  info.nMax = width - 1;
  info.nPage = static_cast<UINT>(std::max<LONG>(area.right, 0));
  info.nPos = offsetX_;
  SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
}

// Scrolls only when the clamped value differs, so repeated or out-of-range requests cause no
// repaint.
void VirtualTree::setScrollTop(int64_t y) {
  ensureVisibleRows();
  const RECT area = clientArea();
  const int64_t maxOffset = std::max<int64_t>(0, heights_.total() - (area.bottom - area.top));
  y = std::clamp<int64_t>(y, 0, maxOffset);
  if (y == offsetY_) return;
  offsetY_ = y;
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

void VirtualTree::setScrollLeft(int x) {
  const RECT area = clientArea();
  x = std::clamp(x, 0, std::max<int>(0, contentWidth() - static_cast<int>(area.right)));
  if (x == offsetX_) return;
  offsetX_ = x;
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

// Collapsed ancestors are expanded first so the node has a visible row. Centring with a view of
// 300, row height 20 and top 1000 scrolls to 860. Otherwise it scrolls as little as possible: up
// to the row's top, or down until its bottom meets the view's bottom.
void VirtualTree::scrollIntoView(VNode* node, bool center) {
  if (!node) return;
  for (VNode* parent = node->parent; parent; parent = parent->parent)
    if (!parent->expanded) expand(parent);
  size_t row = visibleIndex(node);
  if (row == SIZE_MAX) return;
  const RECT area = clientArea();
  const int64_t viewHeight = area.bottom - area.top;
  int height = measure(row);
  int64_t top = heights_.top(row);
  if (center) {
    setScrollTop(top - (viewHeight - height) / 2);
  } else if (top < offsetY_) {
    setScrollTop(top);
  } else if (top + height > offsetY_ + viewHeight) {
    // Measure the rows that will show above it, so that it really ends at the bottom.
    int64_t above = 0;
    for (size_t r = row; r-- > 0 && above < viewHeight;) above += measure(r);
    // Measuring rows can change the heights above the node, so its row and top are looked up
    // again.
    row = visibleIndex(node);
    top = heights_.top(row);
    setScrollTop(top + height - viewHeight);
  }
}

// Line steps use defaultNodeHeight, not actual row heights. A page is the view minus one row, so
// one row stays in sight: a view of 300 with 20-pixel rows pages by 280. nTrackPos comes from
// GetScrollInfo because it is 32-bit, unlike the position packed in wParam.
void VirtualTree::onVScroll(int code) {
  const RECT area = clientArea();
  const int page = std::max<int>(area.bottom - area.top - defaultNodeHeight, defaultNodeHeight);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd_, SB_VERT, &info);
  switch (code) {
    case SB_LINEUP: setScrollTop(offsetY_ - defaultNodeHeight); break;
    case SB_LINEDOWN: setScrollTop(offsetY_ + defaultNodeHeight); break;
    case SB_PAGEUP: setScrollTop(offsetY_ - page); break;
    case SB_PAGEDOWN: setScrollTop(offsetY_ + page); break;
    case SB_TOP: setScrollTop(0); break;
    // Any huge value works here, since setScrollTop clamps it to the last offset.
    case SB_BOTTOM: setScrollTop(INT64_MAX / 2); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setScrollTop(info.nTrackPos); break;
    default: break;
  }
}

// Line steps are 16 pixels; a page is nPage, the client width set by updateScrollBars.
void VirtualTree::onHScroll(int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd_, SB_HORZ, &info);
  switch (code) {
    case SB_LINELEFT: setScrollLeft(offsetX_ - 16); break;
    case SB_LINERIGHT: setScrollLeft(offsetX_ + 16); break;
    case SB_PAGELEFT: setScrollLeft(offsetX_ - static_cast<int>(info.nPage)); break;
    case SB_PAGERIGHT: setScrollLeft(offsetX_ + static_cast<int>(info.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setScrollLeft(info.nTrackPos); break;
    default: break;
  }
}

// If the query fails, lines stays at 3. A positive delta scrolls up: 120 × 3 × an 18-pixel row /
// 120 moves 54 pixels. WHEEL_PAGESCROLL means one whole view per notch.
void VirtualTree::onMouseWheel(int delta) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) {
    const RECT area = clientArea();
    setScrollTop(offsetY_ - (delta > 0 ? 1 : -1) * (area.bottom - area.top));
    return;
  }
  setScrollTop(offsetY_ - static_cast<int64_t>(delta) * static_cast<int>(lines) * defaultNodeHeight / WHEEL_DELTA);
}

// Same order as refresh: widths, then scroll ranges that depend on them, then editor bounds.
void VirtualTree::onSize() {
  layoutColumns();
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

// ---- Painting ------------------------------------------------------------

std::wstring VirtualTree::text(VNode* node, int column, TextType type) {
  std::wstring result;
  if (OnGetText && node) OnGetText(node, column, type, result);
  return result;
}

// The cell is highlighted when its node is selected and full-row select is on, extended focus is
// off, or this is the focused column. Only Normal text takes the selection colour; Static text
// keeps the plain colour.
TextStyle VirtualTree::defaultStyle(VNode* node, int column, TextType type) {
  TextStyle style;
  style.fontName = fontName;
  style.fontHeight = fontHeight;
  const bool highlighted = node->selected && (options.fullRowSelect || !options.extendedFocus ||
                                              column == focusedColumn_);
  style.color = highlighted && type == TextType::Normal ? colors.selectionText : colors.text;
  return style;
}

// Returns where the text ends so static text can follow it. Single-line text goes on one line at y
// when y ≥ 0, otherwise it is centred in area; its end x is capped at the area width because of
// the ellipsis. Fonts come from the cache and are left selected, since the cache owns them.
VirtualTree::TextEnd VirtualTree::drawText(HDC dc, const std::wstring& text, const TextStyle& style, RECT area,
                                           Alignment alignment, bool multiline, int y) {
  SelectObject(dc, font(style.fontName, style.fontHeight, style.bold));
  SetTextColor(dc, style.color);
  SetBkMode(dc, TRANSPARENT);
  const int width = area.right - area.left;
  if (!multiline) {
    RECT r = area;
    if (y >= 0) {
      r.top = y;
      r.bottom = y + lineHeight(dc);
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignmentFlag(alignment));
    return {area.left + std::min(width, textWidth(dc, text)), y};
  }
  const auto lines = wrapText(dc, text, width);
  const int lh = lineHeight(dc);
  const int total = static_cast<int>(lines.size()) * lh;
  // A block shorter than the area is centred: an area 60 high with two 16-pixel lines starts 14
  // down. A taller block starts at the top.
  int top = y >= 0 ? y : area.top + std::max(0, (static_cast<int>(area.bottom - area.top) - total) / 2);
  RECT clip{};
  GetClipBox(dc, &clip);
  TextEnd end{area.left, top};
  for (const auto& line : lines) {
    int x = area.left;
    if (alignment == Alignment::Center) x += (width - line.width) / 2;
    if (alignment == Alignment::Right) x += width - line.width;
    // A tall row mostly lies outside the view: only its visible lines are drawn.
    if (top + lh > clip.top && top < clip.bottom)
      ExtTextOutW(dc, x, top, ETO_CLIPPED, &area, text.c_str() + line.start, static_cast<UINT>(line.length), nullptr);
    end = {x + line.width, top};
    top += lh;
  }
  return end;
}

// The row's connector (up to its middle, on down when a sibling follows) and
// the lines of the ancestors that have siblings below.
void VirtualTree::paintTreeLines(HDC dc, VNode* node, const RECT& cell, int contentLeft, int steps) {
  // index is the node's position among its parent's children, or among roots_ for a root.
  auto hasNextSibling = [this](const VNode* n) {
    return n->parent ? n->index + 1 < n->parent->children.size() : n->index + 1 < roots_.size();
  };
  const int middle = (cell.top + cell.bottom) / 2;
  // x is the middle of the indent slot just left of the content.
  int x = contentLeft - indent / 2;
  // The connector runs the full height when a sibling follows; otherwise it stops at the middle,
  // forming an elbow.
  RECT down{x, cell.top, x + 1, hasNextSibling(node) ? cell.bottom : middle + 1};
  fillRect(dc, down, colors.treeLine);
  RECT across{x, middle, contentLeft - 2, middle + 1};
  fillRect(dc, across, colors.treeLine);
  const VNode* ancestor = node->parent;
  // Each earlier slot, one indent further left per level, gets a through-line only if that
  // ancestor has a later sibling. At level 2 with 3 steps, the parent and grandparent slots are
  // checked.
  for (int step = steps - 1; step > 0 && ancestor; --step, ancestor = ancestor->parent) {
    x -= indent;
    if (!hasNextSibling(ancestor)) continue;
    RECT through{x, cell.top, x + 1, cell.bottom};
    fillRect(dc, through, colors.treeLine);
  }
}

void VirtualTree::paintCell(HDC dc, VNode* node, int column, const RECT& cell, int level) {
  // The handler runs first and may paint the cell background under everything else.
  if (OnBeforeCellPaint) OnBeforeCellPaint(dc, node, column, cell);
  RECT content = cell;
  const int gridRight = options.vertGridLines ? 1 : 0;
  const int gridBottom = options.horzGridLines ? 1 : 0;
  if (column == mainColumn) {
    // One extra slot when roots are indented or root buttons show. Level 1 with indentRoots,
    // indent 16 and cellMargin 4 puts content 36 pixels right of the cell's edge.
    const int steps = level + (options.indentRoots || (options.showButtons && options.showRootButtons) ? 1 : 0);
    content.left += cellMargin + steps * indent;
    if (options.showTreeLines && steps > 0) paintTreeLines(dc, node, cell, content.left, steps);
    if (options.showButtons && node->hasChildren && steps > 0) {
      // A 9-pixel box centred in the slot left of the content: the minus bar always shows, and the
      // vertical bar is added while collapsed.
      const int size = 9;
      const int cx = content.left - indent / 2;
      const int cy = (cell.top + cell.bottom) / 2;
      RECT box{cx - size / 2, cy - size / 2, cx - size / 2 + size, cy - size / 2 + size};
      fillRect(dc, box, colors.treeLine);
      RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
      fillRect(dc, inner, colors.background);
      RECT minus{box.left + 2, cy, box.right - 2, cy + 1};
      fillRect(dc, minus, colors.text);
      if (!node->expanded) {
        RECT plus{cx, box.top + 2, cx + 1, box.bottom - 2};
        fillRect(dc, plus, colors.text);
      }
    }
  }
  const bool highlighted =
      node->selected && (options.fullRowSelect || !options.extendedFocus || column == focusedColumn_);
  if (highlighted) {
    // The selection starts at the content so tree lines and buttons stay visible. Grid-line pixels
    // are left out.
    RECT selection{content.left, cell.top, cell.right - gridRight, cell.bottom - gridBottom};
    // An open editor keeps the focused colours even though the keyboard focus is in the editor
    // child.
    const bool active = hasKeyboardFocus() || (editLink_ != nullptr);
    fillRect(dc, selection, active ? colors.focusedSelection : colors.unfocusedSelection);
    // A temporary brush, deleted right after framing.
    HBRUSH border = CreateSolidBrush(active ? colors.focusedSelectionBorder : colors.unfocusedSelectionBorder);
    FrameRect(dc, &selection, border);
    DeleteObject(border);
  }
  RECT textArea{content.left + textMargin, cell.top, cell.right - textMargin - gridRight, cell.bottom - gridBottom};
  if (textArea.right <= textArea.left) return;
  const std::wstring normal = text(node, column, TextType::Normal);
  TextStyle style = defaultStyle(node, column, TextType::Normal);
  if (OnPaintText) OnPaintText(node, column, TextType::Normal, style);
  const TextEnd end = drawText(dc, normal, style, textArea, columns[column].alignment, node->multiline, -1);
  if (!options.showStaticText) return;
  const std::wstring secondary = text(node, column, TextType::Static);
  if (secondary.empty()) return;
  TextStyle staticStyle = defaultStyle(node, column, TextType::Static);
  if (OnPaintText) OnPaintText(node, column, TextType::Static, staticStyle);
  RECT staticArea = textArea;
  // Static text follows the normal text after a gap of twice textMargin, or starts at the left
  // when there is no normal text.
  staticArea.left = normal.empty() ? textArea.left : end.x + 2 * textMargin;
  if (staticArea.left >= staticArea.right) return;
  // After the last line of wrapped text; centred in the row after a single line.
  drawText(dc, secondary, staticStyle, staticArea, Alignment::Left, false, node->multiline ? end.lastLineTop : -1);
}

// Clipped to the area below the header. Painting starts at the row containing offsetY_, whose y
// may be above the area when it is partly scrolled out, and stops at the area's bottom.
void VirtualTree::paintRows(HDC dc) {
  const RECT area = clientArea();
  fillRect(dc, area, colors.background);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  ensureVisibleRows();
  size_t row = heights_.rowAt(offsetY_);
  int64_t y = heights_.top(row) - offsetY_ + area.top;
  const int width = contentWidth();
  const int fixed = fixedWidth();
  while (row < rowCount() && y < area.bottom) {
    VNode* node = visibleNode(row);
    const int height = measure(row);
    const int level = nodeLevel(node);
    for (int column : columnOrder) {
      const int x = columnClientX(column);
      const int w = columns[column].width;
      // Scrolling columns are clipped to the right of the fixed band, so they pass under it.
      const int clipLeft = isFixed(column) ? x : std::max(x, fixed);
      if (x + w > clipLeft && x < area.right) {
        RECT cell{x, static_cast<LONG>(y), x + w, static_cast<LONG>(y + height)};
        // Each cell is clipped to itself inside a saved DC state, so neither the clip nor the
        // fonts it selects leak to the next cell.
        const int cellSaved = SaveDC(dc);
        IntersectClipRect(dc, clipLeft, cell.top, cell.right, cell.bottom);
        paintCell(dc, node, column, cell, level);
        RestoreDC(dc, cellSaved);
      }
    }
    if (options.horzGridLines) {
      // The horizontal line spans from 0 to where the content ends on screen, and at least across
      // the fixed band.
      RECT line{0, static_cast<LONG>(y + height - 1), std::max(fixed, width - offsetX_), static_cast<LONG>(y + height)};
      fillRect(dc, line, colors.gridLine);
    }
    y += height;
    ++row;
  }
  if (options.vertGridLines) {
    const LONG bottom = static_cast<LONG>(std::min<int64_t>(y, area.bottom));
    for (int column : columnOrder) {
      const int x = columnClientX(column) + columns[column].width;
      // Right edges of scrolling columns hidden under the fixed band get no vertical line.
      if (!isFixed(column) && x <= fixed) continue;
      RECT line{x - 1, area.top, x, bottom};
      fillRect(dc, line, colors.gridLine);
    }
  }
  RestoreDC(dc, saved);
}

// Drawn after the rows on the same memory DC. Each column gets a light left edge and a shadowed
// right edge, and the band ends with a shadow line.
void VirtualTree::paintHeader(HDC dc) {
  const int height = headerHeight();
  if (height == 0 || !hwnd_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  RECT band{0, 0, client.right, height};
  fillRect(dc, band, colors.headerBackground);
  SelectObject(dc, font(headerFontName, headerFontHeight, headerFontBold));
  SetTextColor(dc, colors.headerText);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const int fixed = fixedWidth();
  for (int column : columnOrder) {
    const TreeColumn& c = columns[column];
    const int x = columnClientX(column);
    // Scrolling columns entirely under the fixed band are skipped; the rest are clipped to its
    // right.
    if (!isFixed(column) && x + c.width <= fixed) continue;
    const int saved = SaveDC(dc);
    if (!isFixed(column)) IntersectClipRect(dc, fixed, 0, client.right, height);
    RECT cell{x, 0, x + c.width, height};
    fillRect(dc, RECT{cell.left, 0, cell.left + 1, height}, light);
    fillRect(dc, RECT{cell.right - 1, 0, cell.right, height}, shadow);
    RECT caption{cell.left + 4, 0, cell.right - 4, height - 1};
    const bool sorted = options.showSortGlyphs && sortColumn == column;
    // 12 pixels are reserved for the sort glyph.
    if (sorted) caption.right -= 12;
    DrawTextW(dc, c.caption.c_str(), static_cast<int>(c.caption.size()), &caption,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignmentFlag(c.captionAlignment));
    if (sorted) {
      // A small triangle: up for ascending, down for descending.
      const int cx = cell.right - 10;
      const int cy = height / 2;
      for (int i = 0; i < 4; ++i) {
        const int rowY = sortDirection == SortDirection::Ascending ? cy - 2 + i : cy + 1 - i;
        fillRect(dc, RECT{cx - i, rowY, cx + i + 1, rowY + 1}, shadow);
      }
    }
    RestoreDC(dc, saved);
  }
  fillRect(dc, RECT{0, height - 1, client.right, height}, shadow);
}

void VirtualTree::paintTo(HDC dc) {
  // Row heights are measured before painting. The header goes over the rows, and OnAfterPaint
  // draws over both before the copy to the screen.
  measureViewport();
  paintRows(dc);
  paintHeader(dc);
  if (OnAfterPaint) OnAfterPaint(dc);
}

void VirtualTree::onPaint() {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(hwnd_, &ps);
  // Cleared before painting, so an invalidate from a handler during painting queues another
  // WM_PAINT.
  invalidPending_ = false;
  RECT client;
  GetClientRect(hwnd_, &client);
  try {
    // A zero-sized client area would fail to make a bitmap, so nothing is drawn.
    if (client.right > 0 && client.bottom > 0) {
      MemoryCanvas canvas(target, client.right, client.bottom);
      paintTo(canvas.dc());
      BitBlt(target, 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
    }
  } catch (...) {
    // A failing handler leaves this frame unpainted; EndPaint must still run,
    // or the window asks to be painted for ever.
  }
  EndPaint(hwnd_, &ps);
  // Painting measures rows; if that changed the total height, the scroll bars catch up after
  // EndPaint.
  if (heights_.total() != lastTotal_) updateScrollBars();
}

// ---- Mouse -------------------------------------------------------------

int VirtualTree::headerDividerAt(int clientX) const {
  const int fixed = fixedWidth();
  for (int column : columnOrder) {
    const int x = columnClientX(column) + columns[column].width;
    if (!isFixed(column) && x <= fixed) continue;
    if (std::abs(clientX - x) <= kDividerSlop && columns[column].resizable) return column;
  }
  return -1;
}

void VirtualTree::onHeaderMouseDown(POINT pt) {
  const int divider = headerDividerAt(pt.x);
  // Under autoResize the auto-size column's divider is not draggable, since layoutColumns would
  // recompute it. A press on no column starts nothing and takes no capture.
  if (divider >= 0 && !(options.autoResize && divider == autoSizeColumn)) {
    headerAction_ = HeaderAction::Resizing;
    headerColumn_ = divider;
    headerStartWidth_ = columns[divider].width;
  } else {
    headerColumn_ = columnAt(pt.x);
    if (headerColumn_ < 0) return;
    headerAction_ = HeaderAction::Pressing;
  }
  // headerStartX_ is the reference for both the resize delta and the drag threshold. Capture keeps
  // moves and the release arriving outside the window.
  headerStartX_ = pt.x;
  SetCapture(hwnd_);
}

void VirtualTree::onMouseDown(POINT pt, int button, bool doubleClick) {
  // Focus is taken unless it is already in an open editor child, so a click does not pull it from
  // the editor.
  if (hwnd_ && GetFocus() != hwnd_ && !(editLink_ && IsChild(hwnd_, GetFocus()))) SetFocus(hwnd_);
  // Only plain left presses act in the header.
  if (pt.y < headerHeight()) {
    if (button == 0 && !doubleClick) onHeaderMouseDown(pt);
    return;
  }
  int column = -1;
  VNode* node = nodeAt(pt, &column);
  if (!node) return;
  // The focused column is kept when the cell isn't focusable, when there is no column, or when
  // extended focus is off.
  if (column < 0 || !columns[column].focusable || !options.extendedFocus) column = focusedColumn_;
  if (button == 0 && options.showButtons && node->hasChildren && columnAt(pt.x) == mainColumn) {
    const int steps = nodeLevel(node) + (options.indentRoots || options.showRootButtons ? 1 : 0);
    const int contentLeft = columnClientX(mainColumn) + cellMargin + steps * indent;
    // The button hit area is the whole indent slot just left of the content, not only the 9-pixel
    // box.
    if (steps > 0 && pt.x >= contentLeft - indent && pt.x < contentLeft) {
      toggle(node);
      return;
    }
  }
  // button 1 is the right button; it selects only with rightClickSelect.
  if (button == 1 && !options.rightClickSelect) return;
  // Clicking another node or column leaves just that cell selected and focused.
  if (node != focused_ || column != focusedColumn_) {
    clearSelection();
    setSelected(node, true);
    setFocus(node, column);
  } else if (!node->selected) {
    setSelected(node, true);
  }
  if (button == 0 && doubleClick) {
    if (OnNodeDblClick) OnNodeDblClick(node, column);
    if (options.toggleOnDblClick && node->hasChildren) toggle(node);
    if (options.editable && options.editOnDblClick) editNode(node, column);
  }
}

void VirtualTree::onMouseMove(POINT pt, WPARAM buttons) {
  // Width is the start width plus the pointer's travel. Starting at 120 with a press at 300,
  // moving to 340 gives 160; setColumnWidth raises it to minWidth if needed.
  if (headerAction_ == HeaderAction::Resizing && (buttons & MK_LBUTTON)) {
    setColumnWidth(headerColumn_, headerStartWidth_ + pt.x - headerStartX_);
    return;
  }
  if (headerAction_ == HeaderAction::Pressing && std::abs(pt.x - headerStartX_) > kDragThreshold &&
      options.showHeader && columns[headerColumn_].draggable) {
    headerAction_ = HeaderAction::Dragging;
  }
  // Hints are not updated while the left button is held.
  if (options.showHints && !(buttons & MK_LBUTTON)) updateHint(pt);
}

void VirtualTree::onMouseUp(POINT pt) {
  // The action is cleared before the capture is released; WM_CAPTURECHANGED clears it as well.
  const HeaderAction action = headerAction_;
  headerAction_ = HeaderAction::None;
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (action == HeaderAction::Dragging) {
    // Drop before the column under the pointer (after it when right of its middle).
    int position = 0;
    // position counts the columns whose middle lies left of the pointer.
    for (int column : columnOrder) {
      if (pt.x < columnClientX(column) + columns[column].width / 2) break;
      ++position;
    }
    const int from = static_cast<int>(std::find(columnOrder.begin(), columnOrder.end(), headerColumn_) -
                                      columnOrder.begin());
    // moveColumn indexes the order after removal, so positions right of the source shift down by
    // one. Order {0,1,2} with 100-pixel columns, dragging 0 to x 260: the middles are 50, 150 and
    // 250, giving position 3, then 2, then {1,2,0}.
    if (position > from) --position;
    moveColumn(headerColumn_, position);
  } else if (action == HeaderAction::Pressing && columnAt(pt.x) == headerColumn_ &&
             columns[headerColumn_].clickable) {
    if (options.headerClickSorts) {
      // The same column in ascending order flips to descending; any other column starts ascending.
      const SortDirection direction = sortColumn == headerColumn_ && sortDirection == SortDirection::Ascending
                                          ? SortDirection::Descending
                                          : SortDirection::Ascending;
      sortTree(headerColumn_, direction);
    }
    if (OnHeaderClick) OnHeaderClick(headerColumn_, 0);
  }
}

void VirtualTree::updateHint(POINT pt) {
  int column = -1;
  VNode* node = nodeAt(pt, &column);
  std::wstring hint;
  // The full text is the hint only for single-line cells whose normal text, measured with the font
  // the paint handler picks, is wider than the space left after margins and indent.
  if (node && column >= 0 && !node->multiline) {
    const std::wstring cellText = text(node, column);
    TextStyle style = defaultStyle(node, column, TextType::Normal);
    if (OnPaintText) OnPaintText(node, column, TextType::Normal, style);
    const RECT cell = displayRect(node, column);
    int available = cell.right - cell.left - 2 * textMargin;
    if (column == mainColumn) available -= cellMargin + nodeLevel(node) * indent;
    HGDIOBJ old = SelectObject(measureDC_, font(style.fontName, style.fontHeight, style.bold));
    if (textWidth(measureDC_, cellText) > available) hint = cellText;
    SelectObject(measureDC_, old);
  }
  if (hint == hintText_) return;
  hintText_ = hint;
  if (!hint_) {
    // Common controls are initialised once per process. The tooltip is made once, owned by the
    // tree.
    static const bool initialised = [] {
      INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
      return InitCommonControlsEx(&icc);
    }();
    (void)initialised;
    hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                            0, 0, hwnd_, nullptr, thisModule(), nullptr);
    if (!hint_) return;
  }
  // One tool covers the whole tree; its text is the cut-off cell under the mouse.
  TTTOOLINFOW info{};
  info.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the control
  // TTF_SUBCLASS lets the tooltip watch the tree's mouse messages itself.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = hwnd_;
  info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  info.lpszText = hintText_.empty() ? const_cast<LPWSTR>(L"") : hintText_.data();
  // The tool is deleted and re-added so the new text takes effect. With no text it is only
  // deleted, and the tooltip is deactivated.
  SendMessageW(hint_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  if (!hintText_.empty()) SendMessageW(hint_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(hint_, TTM_ACTIVATE, !hintText_.empty(), 0);
}

// ---- Keyboard --------------------------------------------------------------

void VirtualTree::onKeyDown(WPARAM key) {
  bool handled = false;
  // The handler runs first and can set handled to stop the default keys.
  if (OnKeyDown) OnKeyDown(key, ShiftState::current(), handled);
  if (handled) return;
  ensureVisibleRows();
  if (rowCount() == 0) return;
  VNode* node = focused_;
  const RECT area = clientArea();
  const int64_t viewHeight = area.bottom - area.top;
  // Next focusable column in display order in the direction of step, or −1 at the end.
  auto focusableColumn = [&](int step) -> int {
    auto it = std::find(columnOrder.begin(), columnOrder.end(), focusedColumn_);
    int position = static_cast<int>(it - columnOrder.begin());
    for (position += step; position >= 0 && position < static_cast<int>(columnOrder.size()); position += step)
      if (columns[columnOrder[position]].focusable) return columnOrder[position];
    return -1;
  };
  switch (key) {
    case VK_UP:
      moveFocus(node ? getPreviousVisible(node) : getFirstVisible());
      break;
    case VK_DOWN:
      moveFocus(node ? getNextVisible(node) : getFirstVisible());
      break;
    case VK_HOME:
      moveFocus(getFirstVisible());
      break;
    case VK_END:
      moveFocus(getLastVisible());
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!node) {
        moveFocus(getFirstVisible());
        break;
      }
      // The walk adds measured row heights while they fit in the view: with a view of 300 and
      // 20-pixel rows, focus moves 15 rows.
      size_t row = visibleIndex(node);
      int64_t walked = 0;
      if (key == VK_NEXT) {
        while (row + 1 < rowCount() && walked + measure(row + 1) <= viewHeight) walked += measure(++row);
      } else {
        while (row > 0 && walked + measure(row - 1) <= viewHeight) walked += measure(--row);
      }
      moveFocus(visibleNode(row));
      break;
    }
    case VK_LEFT: {
      // With extended focus, Left first moves focus through the columns. Only at the leftmost
      // focusable column does it collapse the node, or else go to the parent.
      const int column = options.extendedFocus ? focusableColumn(-1) : -1;
      if (column >= 0) {
        setFocusedColumn(column);
        if (focused_) scrollIntoView(focused_);
      } else if (node && node->expanded) {
        collapse(node);
      } else if (node && node->parent) {
        moveFocus(node->parent);
      }
      break;
    }
    case VK_RIGHT: {
      // Right likewise changes column first and expands only at the last focusable column.
      const int column = options.extendedFocus ? focusableColumn(1) : -1;
      if (column >= 0) {
        setFocusedColumn(column);
      } else if (node && node->hasChildren && !node->expanded) {
        expand(node);
      }
      break;
    }
    case VK_ADD:
      if (node) expand(node);
      break;
    case VK_SUBTRACT:
      if (node) collapse(node);
      break;
    case VK_MULTIPLY:
      if (node) fullExpand(node);
      break;
    case VK_F2:
      if (node && options.editable) editNode(node, focusedColumn_);
      break;
    default:
      break;
  }
}

// ---- Messages --------------------------------------------------------------

LRESULT VirtualTree::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Decoded for every message but meaningful only for the mouse-button and move messages, where it
  // is in client coordinates.
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      onPaint();
      return 0;
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids a flash before the memory-DC copy.
      return 1;
    case WM_SIZE:
      onSize();
      return 0;
    case WM_VSCROLL:
      onVScroll(LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      onHScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_KEYDOWN:
      onKeyDown(wParam);
      return 0;
    case WM_GETDLGCODE:
      // Arrow keys and characters reach onKeyDown instead of dialog navigation; Tab still moves
      // focus.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      onMouseDown(pt, 0, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      onMouseDown(pt, 0, true);
      return 0;
    case WM_RBUTTONDOWN:
      onMouseDown(pt, 1, false);
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(pt, wParam);
      return 0;
    case WM_LBUTTONUP:
      onMouseUp(pt);
      return 0;
    case WM_CAPTURECHANGED:
      headerAction_ = HeaderAction::None;
      return 0;
    case WM_SETCURSOR:
      // The resize cursor shows during a resize and over any resizable divider except the
      // auto-size column's under autoResize. Otherwise the class arrow applies.
      if (LOWORD(lParam) == HTCLIENT) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(hwnd_, &cursor);
        if (headerAction_ == HeaderAction::Resizing ||
            (cursor.y < headerHeight() && headerDividerAt(cursor.x) >= 0 &&
             !(options.autoResize && headerDividerAt(cursor.x) == autoSizeColumn))) {
          SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
          return TRUE;
        }
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Selection colours depend on focus, so both events repaint.
      invalidate();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // Editors colour themselves: hand the question back to the child.
      if (LRESULT brush = SendMessageW(reinterpret_cast<HWND>(lParam), message + kReflectBase, wParam, lParam))
        return brush;
      break;
    case kReleaseEditors:
      retiredLinks_.clear();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Without a window nothing can be posted, so retired editors are released at once.
void VirtualTree::retireEditor() {
  // An editor may end itself from inside its own window procedure: it is
  // released once that call has returned.
  if (hwnd_)
    PostMessageW(hwnd_, kReleaseEditors, 0, 0);
  else
    retiredLinks_.clear();
}

// Follows paintCell's layout: the column width minus both text margins, one grid pixel and, in the
// main column, the indent. Width 200, textMargin 4, grid on, level 1 with indentRoots, indent 16
// and cellMargin 4 give 200−8−1−4−32 = 155. The result is never negative.
int VirtualTree::cellTextAreaWidth(VNode* node, int column) const {
  if (column < 0 || column >= static_cast<int>(columns.size())) return 0;
  int width = columns[column].width - 2 * textMargin - (options.vertGridLines ? 1 : 0);
  if (column == mainColumn) {
    const int steps =
        nodeLevel(node) + (options.indentRoots || (options.showButtons && options.showRootButtons) ? 1 : 0);
    width -= cellMargin + steps * indent;
  }
  return std::max(width, 0);
}

}  // namespace ui
