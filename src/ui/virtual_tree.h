#pragma once
// A virtual string tree: a header with columns over rows that hold typed data
// and whose texts are asked for only when drawn.
//
// The rows live in a TreeModel (creation, virtual rows, expansion, walks,
// sorting) and are laid out by a TreeLayout (visible rows, heights, offsets);
// both know nothing of windows. This is the window over them: painting, the
// mouse and the keyboard, scrolling, focus and the in-place editor; the
// header is a TreeHeader. Row heights are asked for (OnMeasureItem) when a row
// is first shown and kept until reinitHeights, so scrolling a million rows
// measures only the rows drawn.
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
#include <string_view>
#include <vector>

#include "ui/dpi.h"
#include "ui/font.h"
#include "ui/gdi.h"
#include "ui/tree/tree_geometry.h"
#include "ui/tree/tree_layout.h"
#include "ui/tree/tree_model.h"
#include "ui/window.h"

namespace ui {

class TreeHeader;

enum class TextType { Normal, Static };

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  static ShiftState current();
};

// The text style a cell's text is drawn in; OnPaintText may change it.
struct TextStyle {
  std::wstring fontName;
  int fontHeight = 13;  // pixels, character height
  bool bold = false;
  COLORREF color = 0;
};

// One line in the DC's font, centred in the area's height and cut off with an
// ellipsis (the cells' texts and the header's captions).
void drawTextLine(HDC dc, std::wstring_view text, RECT area, Alignment alignment);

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

class VirtualTree : public Window {
 public:
  VirtualTree();
  ~VirtualTree() override;

  // Settings: set before create or call refresh() after changing them.
  // Sizes are 96-dpi design values, scaled to the tree's DPI where they are
  // used; the columns' widths too until create, which scales them to the
  // window's DPI: from then on they are the window's pixels (the user drags
  // them), and setDpi scales them along.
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
  // A double click anywhere below the header, on a row or past the last one;
  // after the row's own handling.
  std::function<void()> OnDblClick;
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
  // The DPI the tree is drawn at: its window's, taken at create.
  int dpi() const { return dpi_; }
  // Lays the tree out at another DPI (its window moved to another screen):
  // fonts, row heights and the columns' widths follow.
  void setDpi(int dpi);
  // A 96-dpi design size at the tree's DPI.
  int scaled(int value) const { return ui::scaled(value, dpi_); }
  void setBounds(const RECT& bounds);
  // Applies changed settings (fonts, columns, options) and repaints.
  void refresh();
  bool hasKeyboardFocus() const;

  // Rows.
  void clear();
  VNode* addChild(VNode* parent) { return model_.addChild(parent); }
  template <class T>
  VNode* addChild(VNode* parent, T data) {
    VNode* node = addChild(parent);
    node->data() = std::move(data);
    return node;
  }
  void deleteNode(VNode* node) { model_.deleteNode(node); }
  void setRootNodeCount(uint32_t count);
  uint32_t rootNodeCount() const { return model_.rootNodeCount(); }
  void setChildCount(VNode* node, uint32_t count);
  uint32_t childCount(VNode* node) { return model_.childCount(node); }

  template <class T>
  T* getData(VNode* node) const {
    return node ? std::any_cast<T>(&node->data()) : nullptr;
  }

  int nodeLevel(const VNode* node) const { return model_.nodeLevel(node); }
  void setMultiline(VNode* node, bool multiline);

  void expand(VNode* node) { model_.setExpanded(node, true); }
  void collapse(VNode* node) { model_.setExpanded(node, false); }
  void toggle(VNode* node);
  void setExpanded(VNode* node, bool expanded) { model_.setExpanded(node, expanded); }
  void fullExpand(VNode* node = nullptr) { model_.fullExpand(node); }
  void fullCollapse(VNode* node = nullptr) { model_.fullCollapse(node); }
  bool isVisible(VNode* node) const { return model_.isVisible(node); }  // all its ancestors are expanded

  // Pre-order walk over all rows (creating virtual ones on the way).
  VNode* getFirst() { return model_.getFirst(); }
  VNode* getNext(VNode* node) { return model_.getNext(node); }
  VNode* getFirstChild(VNode* node) { return model_.getFirstChild(node); }
  VNode* getNextSibling(VNode* node) { return model_.getNextSibling(node); }
  VNode* getPrevious(VNode* node) { return model_.getPrevious(node); }
  VNode* getFirstVisible();
  VNode* getNextVisible(VNode* node);
  VNode* getPreviousVisible(VNode* node);
  VNode* getLastVisible();
  VNode* rootAt(uint32_t index) { return model_.rootAt(index); }
  // Position of the row in the pre-order walk over all rows.
  size_t absoluteIndex(VNode* node) const { return model_.absoluteIndex(node); }
  size_t visibleCount() { return layout_.rowCount(); }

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
  int nodeHeight(VNode* node) { return layout_.nodeHeight(node); }  // measures if needed
  int64_t totalHeight() { return layout_.totalHeight(); }

  // Scrolling and geometry (client coordinates).
  int scrollTop() const { return static_cast<int>(layout_.offset()); }
  int scrollLeft() const { return offsetX_; }
  void setScrollTop(int64_t y);
  void setScrollLeft(int x);
  void scrollIntoView(VNode* node, bool center = false);
  void updateScrollBars();
  RECT clientArea() const;    // below the header
  int headerHeight() const;
  RECT displayRect(VNode* node, int column);  // the cell, even if scrolled out
  // The cell with its indent and text area; the one rule painting, measuring,
  // hit-testing and hints use.
  CellBox cellBox(VNode* node, int column);
  VNode* nodeAt(POINT client, int* column = nullptr);
  int columnAt(int clientX) const { return columnLayout().columnAt(clientX); }
  int columnLeft(int column) const { return columnLayout().columnLeft(column); }  // in content coordinates
  int columnClientX(int column) const { return columnLayout().columnX(column); }  // its left edge now
  ColumnLayout columnLayout() const { return ColumnLayout(columns, columnOrder, offsetX_); }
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
  // A font of the tree's at its DPI (height in 96-dpi pixels), kept while the
  // tree lives at that DPI.
  HFONT font(const std::wstring& name, int height, bool bold);
  // Width of the text area of a cell (the width texts wrap to).
  int cellTextAreaWidth(VNode* node, int column) const;
  // The texts as the events give them.
  std::wstring text(VNode* node, int column, TextType type = TextType::Normal);
  // Statistics for tests and benchmarks.
  size_t measuredCount() const { return layout_.measuredCount(); }
  // The tooltip's text: the cut-off cell under the mouse, if any.
  const std::wstring& hintText() const { return hintText_; }

  // Hands a message to the window (for editors posting keys).
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void onDestroyed() override;

 private:
  CellMetrics cellMetrics() const;
  int measureRow(VNode* node);
  TextStyle defaultStyle(VNode* node, int column, TextType type);
  int64_t viewHeight() const;

  void paintRows(HDC dc);
  void paintCell(HDC dc, VNode* node, int column, const CellBox& box);
  void paintTreeLines(HDC dc, VNode* node, const CellBox& box);
  void paintButton(HDC dc, VNode* node, const CellBox& box);
  struct TextEnd {
    int x;            // right of the text's last line
    int lastLineTop;  // top of that line; -1 for a single line centred in the area
  };
  // Draws into a cell of paintRows, whose DC state is saved around each cell.
  // The end is measured only when wanted (wantEnd): measuring is a second
  // pass over the text that most cells do not need.
  TextEnd drawText(HDC dc, const std::wstring& text, const TextStyle& style, RECT area, Alignment alignment,
                   bool multiline, int y, bool wantEnd);
  // The font and text colour selected in the DC being painted, so that a cell
  // selects only what differs: a screen of cells makes a thousand GDI calls
  // otherwise, and each costs under the 32-bit layer of the system.
  struct CellDcState {
    HFONT font = nullptr;  // null: unknown
    COLORREF color = CLR_INVALID;
  };
  CellDcState rowDcState_;   // as paintRows set it up for every cell
  CellDcState cellDcState_;  // as the current cell has left it

  LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void onPaint();
  void onSize();
  void onVScroll(int code);
  void onHScroll(int code);
  void onMouseWheel(int delta);
  void onKeyDown(WPARAM key);
  void onMouseDown(POINT pt, int button, bool doubleClick);
  void onMouseMove(POINT pt, WPARAM buttons);
  void onMouseUp(POINT pt);
  void moveFocus(VNode* node);
  void retireEditor();
  void updateHint(POINT pt);
  void layoutColumns();
  // The columns' widths from one DPI to another.
  void scaleColumns(int from, int to);
  // The model's hooks: what the window does before rows go or hide.
  void beforeRemoving(VNode* node);
  void beforeCollapsing(VNode* node);

  TreeModel model_;
  TreeLayout layout_{model_};
  // Made with the tree; its own file draws and handles the band.
  std::unique_ptr<TreeHeader> header_;
  HWND hint_ = nullptr;
  int offsetX_ = 0;
  int dpi_ = kDesignDpi;
  VNode* focused_ = nullptr;
  int focusedColumn_ = 0;
  int64_t lastTotal_ = -1;
  bool invalidPending_ = false;
  // What the scroll bars were last given: the same again is not sent (each
  // call repaints the bar, and the tree asks after every change).
  struct ScrollBarState {
    int max = -1, page = -1, pos = -1;
    bool operator==(const ScrollBarState&) const = default;
  };
  ScrollBarState vertBar_, horzBar_;
  void setScrollBar(int bar, ScrollBarState state, ScrollBarState& last);
  OwnedDC measureDC_;
  BrushCache brushes_;

  struct FontEntry {
    std::wstring name;
    int height;
    bool bold;
    Font font;
  };
  std::vector<FontEntry> fonts_;

  std::unique_ptr<EditLink> editLink_;
  std::vector<std::unique_ptr<EditLink>> retiredLinks_;
  VNode* editNode_ = nullptr;
  int editColumn_ = -1;
  std::wstring hintText_;
};

}  // namespace ui
