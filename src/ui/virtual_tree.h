#pragma once
// A virtual string tree: a header with columns over rows that hold typed data
// and whose texts are asked for only when drawn.
//
// Rows are created with addChild, or virtually: setRootNodeCount(n) makes n
// top-level rows that cost nothing until a row is needed, when OnInitNode runs
// for it (and OnInitChildren when it is first expanded). Row heights are asked
// for (OnMeasureItem) when a row is first shown and kept until reinitHeights;
// rows not yet measured count with defaultNodeHeight, so scrolling a million
// rows measures only the rows drawn.
//
//   VirtualTree tree;
//   tree.columns = {{L"Field", 350}, {L"Value", 504}};
//   tree.OnGetText = [](VNode* node, int column, TextType, std::wstring& text) { ... };
//   tree.create(parent, bounds);
//   VNode* row = tree.addChild(nullptr, Record{...});
//
// Several trees may live in one process; all state hangs off the object. The
// window procedure catches everything: a failing handler never reaches the
// host's message loop.

#include <windows.h>

#include <any>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/row_heights.h"

namespace ui {

enum class TextType { Normal, Static };
enum class Alignment { Left, Center, Right };
enum class SortDirection { Ascending, Descending };

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  static ShiftState current();
};

struct VNode {
  VNode* parent = nullptr;  // null for top-level rows
  std::vector<std::unique_ptr<VNode>> children;
  std::any data;
  uint32_t index = 0;  // position among its siblings
  int height = 0;      // last measured (or estimated) height
  bool initialized = false;
  bool measured = false;
  bool hasChildren = false;
  bool childrenInitialized = false;
  bool expanded = false;
  bool multiline = false;
  bool selected = false;
  size_t visiblePos = SIZE_MAX;  // hint: its row among the visible rows
};

// What OnInitNode may decide for a row before it is first used.
struct InitFlags {
  bool hasChildren = false;
  bool expanded = false;
  bool multiline = false;
};

// The text style a cell's text is drawn in; OnPaintText may change it.
struct TextStyle {
  std::wstring fontName;
  int fontHeight = 13;  // pixels, character height
  bool bold = false;
  COLORREF color = 0;
};

struct TreeColumn {
  std::wstring caption;
  int width = 100;
  Alignment alignment = Alignment::Left;
  Alignment captionAlignment = Alignment::Center;
  int minWidth = 10;
  bool resizable = true;
  bool draggable = true;
  bool clickable = true;  // false: a click on its header does nothing
  bool focusable = true;
  bool fixed = false;  // stays at the left when the others scroll sideways
};

struct TreeColors {
  COLORREF background = RGB(255, 255, 255);
  COLORREF text = RGB(0, 0, 0);
  COLORREF focusedSelection = RGB(0x91, 0xC2, 0xEA);
  COLORREF focusedSelectionBorder = RGB(0x91, 0xC2, 0xEA);
  COLORREF unfocusedSelection = RGB(255, 255, 255);
  COLORREF unfocusedSelectionBorder = RGB(255, 255, 255);
  COLORREF selectionText = RGB(0, 0, 0);
  COLORREF gridLine = RGB(128, 128, 128);
  COLORREF border = RGB(0xF3, 0xF3, 0xF3);
  COLORREF treeLine = RGB(0x82, 0x87, 0x90);
  COLORREF headerBackground = GetSysColor(COLOR_BTNFACE);
  COLORREF headerText = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF hot = RGB(0, 0, 0);
};

struct TreeOptions {
  bool showHeader = true;
  bool horzGridLines = true;
  bool vertGridLines = true;
  bool showButtons = false;          // expand buttons before the main column's text
  bool showRootButtons = false;      // also on top-level rows
  bool indentRoots = false;          // top-level rows indented by one step
  bool showTreeLines = false;        // solid lines from each row to its parent's column
  bool extendedFocus = true;         // a focused column, not only a focused row
  bool fullRowSelect = false;
  bool rightClickSelect = true;
  bool editable = false;
  bool editOnDblClick = false;
  bool toggleOnDblClick = false;
  bool showStaticText = true;
  bool variableNodeHeight = true;    // OnMeasureItem decides the heights
  bool autoResize = true;            // the auto-size column takes the width left
  bool headerClickSorts = false;
  bool showSortGlyphs = true;
  bool showHints = false;            // tooltips for cut-off texts
};

// The tree's side of an in-place editor: created by OnCreateEditor, asked to
// prepare, placed, shown, then ended or cancelled. The tree owns the link.
class EditLink {
 public:
  virtual ~EditLink() = default;
  virtual bool prepareEdit(class VirtualTree& tree, VNode* node, int column) = 0;
  virtual void setBounds(RECT cell) = 0;
  virtual bool beginEdit() = 0;
  virtual bool endEdit() = 0;
  virtual bool cancelEdit() = 0;
  virtual void processMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

class VirtualTree {
 public:
  VirtualTree();
  VirtualTree(const VirtualTree&) = delete;
  VirtualTree& operator=(const VirtualTree&) = delete;
  ~VirtualTree();

  // Settings: set before create or call refresh() after changing them.
  std::vector<TreeColumn> columns;
  int autoSizeColumn = -1;
  int mainColumn = 0;  // where indentation and buttons are drawn
  TreeColors colors;
  TreeOptions options;
  int textMargin = 4;
  int cellMargin = 4;  // left of the main column's indentation
  int indent = 18;
  int defaultNodeHeight = 18;
  std::wstring fontName = L"Tahoma";
  int fontHeight = 13;  // pixels
  std::wstring headerFontName = L"Tahoma";
  int headerFontHeight = 13;
  bool headerFontBold = true;

  // Events. Each may be empty.
  std::function<void(VNode* node, int column, TextType type, std::wstring& text)> OnGetText;
  std::function<void(VNode* node, int column, TextType type, TextStyle& style)> OnPaintText;
  std::function<void(HDC dc, VNode* node, int column, const RECT& cell)> OnBeforeCellPaint;
  std::function<void(HDC dc, VNode* node, int& height)> OnMeasureItem;
  std::function<void(HDC dc)> OnAfterPaint;
  std::function<void(int column)> OnColumnResize;
  std::function<void(VNode* node)> OnFreeNode;
  // Runs before the tree's own key handling; set handled to skip it.
  std::function<void(WPARAM key, ShiftState shift, bool& handled)> OnKeyDown;
  std::function<void(VNode* node, int column)> OnNodeDblClick;
  std::function<std::unique_ptr<EditLink>(VNode* node, int column)> OnCreateEditor;
  std::function<void(VNode* node, int column)> OnEdited;
  std::function<void(int column)> OnEditCancelled;
  std::function<void(VNode* parent, VNode* node, InitFlags& flags)> OnInitNode;
  std::function<uint32_t(VNode* node)> OnInitChildren;
  std::function<int(VNode* a, VNode* b, int column)> OnCompareNodes;
  std::function<void(VNode* node, int column)> OnFocusChanged;
  std::function<void(int column, int button)> OnHeaderClick;
  std::function<void(VNode* node, bool expanded)> OnExpandedChanged;

  // Window.
  void create(HWND parent, const RECT& bounds, int id = 0);
  HWND handle() const { return hwnd_; }
  void setBounds(const RECT& bounds);
  // Applies changed settings (fonts, columns, options) and repaints.
  void refresh();
  bool hasKeyboardFocus() const;

  // Rows.
  void clear();
  VNode* addChild(VNode* parent);
  template <class T>
  VNode* addChild(VNode* parent, T data) {
    VNode* node = addChild(parent);
    node->data = std::move(data);
    return node;
  }
  void deleteNode(VNode* node);
  void setRootNodeCount(uint32_t count);
  uint32_t rootNodeCount() const { return static_cast<uint32_t>(roots_.size()); }
  void setChildCount(VNode* node, uint32_t count);
  uint32_t childCount(VNode* node);

  template <class T>
  T* getData(VNode* node) const {
    return node ? std::any_cast<T>(&node->data) : nullptr;
  }

  int nodeLevel(const VNode* node) const;
  void setMultiline(VNode* node, bool multiline);

  void expand(VNode* node);
  void collapse(VNode* node);
  void toggle(VNode* node);
  void setExpanded(VNode* node, bool expanded);
  void fullExpand(VNode* node = nullptr);
  void fullCollapse(VNode* node = nullptr);
  bool isVisible(VNode* node) const;  // all its ancestors are expanded

  // Pre-order walk over all rows (creating virtual ones on the way).
  VNode* getFirst();
  VNode* getNext(VNode* node);
  VNode* getFirstChild(VNode* node);
  VNode* getNextSibling(VNode* node);
  VNode* getPrevious(VNode* node);
  VNode* getFirstVisible();
  VNode* getNextVisible(VNode* node);
  VNode* getPreviousVisible(VNode* node);
  VNode* getLastVisible();
  VNode* rootAt(uint32_t index);
  // Position of the row in the pre-order walk over all rows.
  size_t absoluteIndex(VNode* node);
  size_t visibleCount();

  // Focus and selection.
  VNode* focusedNode() const { return focused_; }
  int focusedColumn() const { return focusedColumn_; }
  void setFocusedNode(VNode* node);
  void setFocusedColumn(int column);
  void setFocus(VNode* node, int column);
  void setSelected(VNode* node, bool selected);
  void clearSelection();

  // Heights.
  void reinitHeights();        // every row is measured again when next shown
  void reinitHeight(VNode* node);
  int nodeHeight(VNode* node);  // measures if needed
  int64_t totalHeight();

  // Scrolling and geometry (client coordinates).
  int scrollTop() const { return static_cast<int>(offsetY_); }
  int scrollLeft() const { return offsetX_; }
  void setScrollTop(int64_t y);
  void setScrollLeft(int x);
  void scrollIntoView(VNode* node, bool center = false);
  void updateScrollBars();
  RECT clientArea() const;    // below the header
  int headerHeight() const;
  RECT displayRect(VNode* node, int column);  // the cell, even if scrolled out
  VNode* nodeAt(POINT client, int* column = nullptr);
  int columnAt(int clientX) const;
  int columnLeft(int column) const;  // in content coordinates
  int columnClientX(int column) const;  // its left edge in the window now
  std::vector<int> columnOrder;       // positions: columnOrder[p] = column index
  void moveColumn(int column, int position);
  void setColumnWidth(int column, int width);

  // Sorting.
  int sortColumn = -1;
  SortDirection sortDirection = SortDirection::Ascending;
  void sortTree(int column, SortDirection direction);

  // Editing.
  bool editNode(VNode* node, int column);
  bool endEditNode();
  bool cancelEditNode();
  bool isEditing() const { return editLink_ != nullptr; }
  VNode* editNodeTarget() const { return editNode_; }
  void updateEditBounds();

  // Painting.
  void invalidate();
  // Repaints a row and measures it again first.
  void invalidateNode(VNode* node);
  // Paints the whole client area into dc (the window does this into a memory DC).
  void paintTo(HDC dc);
  HFONT font(const std::wstring& name, int height, bool bold);
  // Width of the text area of a cell (the width texts wrap to).
  int cellTextAreaWidth(VNode* node, int column) const;
  // The texts as the events give them.
  std::wstring text(VNode* node, int column, TextType type = TextType::Normal);
  // Statistics for tests and benchmarks.
  size_t measuredCount() const { return measureCalls_; }
  // The tooltip's text: the cut-off cell under the mouse, if any.
  const std::wstring& hintText() const { return hintText_; }

  // Hands a message to the window procedure (for editors posting keys).
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // One visible row in a word: a VNode*, or (root index << 1) | 1 for a
  // top-level row that has not been created yet.
  struct VisibleRow {
    uintptr_t bits;
    static VisibleRow of(VNode* node) { return {reinterpret_cast<uintptr_t>(node)}; }
    static VisibleRow virtualRoot(uint32_t index) { return {(static_cast<uintptr_t>(index) << 1) | 1}; }
    VNode* node() const { return bits & 1 ? nullptr : reinterpret_cast<VNode*>(bits); }
    uint32_t rootIndex() const { return static_cast<uint32_t>(bits >> 1); }
    bool holds(const VNode* n) const { return n && (node() == n || (!node() && !n->parent && rootIndex() == n->index)); }
  };
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  VNode* initNode(VNode* node);
  VNode* visibleNode(size_t row);
  void ensureVisibleRows();
  size_t rowCount() const;
  void structureChanged();
  void ensureChildren(VNode* node);
  void freeNode(std::unique_ptr<VNode>& node);
  size_t visibleIndex(VNode* node);
  int measure(size_t row);
  void measureViewport();
  void layoutColumns();
  int contentWidth() const;
  bool isFixed(int column) const;
  int fixedWidth() const;
  TextStyle defaultStyle(VNode* node, int column, TextType type);
  bool isFocusedCell(VNode* node, int column) const;

  void paintHeader(HDC dc);
  void paintRows(HDC dc);
  void paintCell(HDC dc, VNode* node, int column, const RECT& cell, int level);
  void paintTreeLines(HDC dc, VNode* node, const RECT& cell, int contentLeft, int steps);
  struct TextEnd {
    int x;            // right of the text's last line
    int lastLineTop;  // top of that line; -1 for a single line centred in the area
  };
  TextEnd drawText(HDC dc, const std::wstring& text, const TextStyle& style, RECT area, Alignment alignment,
                   bool multiline, int y);

  void onPaint();
  void onSize();
  void onVScroll(int code);
  void onHScroll(int code);
  void onMouseWheel(int delta);
  void onKeyDown(WPARAM key);
  void onMouseDown(POINT pt, int button, bool doubleClick);
  void onMouseMove(POINT pt, WPARAM buttons);
  void onMouseUp(POINT pt);
  void onHeaderMouseDown(POINT pt);
  int headerDividerAt(int clientX) const;
  void moveFocus(VNode* node);
  void retireEditor();
  void updateHint(POINT pt);

  HWND hwnd_ = nullptr;
  HWND hint_ = nullptr;
  std::vector<std::unique_ptr<VNode>> roots_;  // null: virtual, not yet created
  std::vector<VisibleRow> visible_;
  bool visibleDirty_ = true;
  bool flat_ = true;  // no top-level row expanded: visible row i is root i
  RowHeights heights_;
  int64_t offsetY_ = 0;
  int offsetX_ = 0;
  VNode* focused_ = nullptr;
  int focusedColumn_ = 0;
  std::vector<VNode*> selection_;
  size_t measureCalls_ = 0;
  int64_t lastTotal_ = -1;
  bool invalidPending_ = false;
  HDC measureDC_ = nullptr;

  struct FontKey {
    std::wstring name;
    int height;
    bool bold;
    HFONT font;
  };
  std::vector<FontKey> fonts_;

  std::unique_ptr<EditLink> editLink_;
  std::vector<std::unique_ptr<EditLink>> retiredLinks_;
  VNode* editNode_ = nullptr;
  int editColumn_ = -1;

  // Header mouse state.
  enum class HeaderAction { None, Pressing, Dragging, Resizing };
  HeaderAction headerAction_ = HeaderAction::None;
  int headerColumn_ = -1;
  int headerStartX_ = 0;
  int headerStartWidth_ = 0;
  std::wstring hintText_;
};

}  // namespace ui
