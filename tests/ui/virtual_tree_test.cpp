/*
 * Tests the VirtualTree control end to end inside a real host window. Keys and mouse clicks are
 * sent as messages to its handle, and paint output goes to a memory bitmap or a recorded metafile
 * read back with the test-window helpers. The fixture sets two columns, Name at 200 and Value at
 * 300, with column 1 auto-sized, and an OnGetText that shows each node's wstring data as
 * "name/column". Tests cover virtual rows, expansion, keyboard focus, header sorting and dragging,
 * editing through an EditLink, wrapped rows, fixed columns, handlers that throw, expand buttons,
 * hints and static texts.
 */
#include "ui/virtual_tree.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/text_layout.h"
#include "ui/tree_test_window.h"

namespace ui {
namespace {

using testing::Canvas;
using testing::TestWindow;
using testing::pumpMessages;
using testing::sendKey;

class VirtualTreeTest : public ::testing::Test {
 protected:
  VirtualTreeTest() {
    tree.columns = {{L"Name", 200}, {L"Value", 300}};
    tree.autoSizeColumn = 1;
    tree.OnGetText = [this](VNode* node, int column, TextType type, std::wstring& text) {
      if (type != TextType::Normal) return;
      const std::wstring* name = tree.getData<std::wstring>(node);
      // Only the normal text is supplied. A node without wstring data gets an empty text.
      text = name ? *name + L"/" + std::to_wstring(column) : L"";
    };
  }
  // The control is created as a 600 by 400 area of the host window. Each test sets its handlers
  // and options before calling this.
  void create() { tree.create(window.handle(), RECT{0, 0, 600, 400}); }
  // This dereferences the data pointer without a check, so it is used only on nodes that hold
  // wstring data.
  std::wstring name(VNode* node) { return node ? *tree.getData<std::wstring>(node) : L"(none)"; }

  TestWindow window;
  VirtualTree tree;
};

TEST_F(VirtualTreeTest, AMillionVirtualRowsPaintAndPageWithoutMeasuringThemAll) {
  int initialized = 0;
  tree.OnInitNode = [&](VNode*, VNode* node, InitFlags&) {
    ++initialized;
    node->data() = std::wstring(L"row ") + std::to_wstring(node->index());
  };
  // Heights follow index modulo 3: 18, 28 or 38 pixels.
  tree.OnMeasureItem = [](HDC, VNode* node, int& height) { height = 18 + static_cast<int>(node->index() % 3) * 10; };
  create();
  tree.setRootNodeCount(1'000'000);
  Canvas canvas(600, 400);
  tree.paintTo(canvas.dc());
  // Painting one view of a million rows initialises and measures fewer than 100 of them.
  EXPECT_LT(initialized, 100);
  EXPECT_LT(tree.measuredCount(), 100u);

  tree.setFocus(tree.getFirst(), 0);
  for (int i = 0; i < 5; ++i) sendKey(tree.handle(), VK_NEXT);
  // Five Page Down presses, then End, move the focus to the last row while fewer than 400 rows are
  // ever touched.
  sendKey(tree.handle(), VK_END);
  tree.paintTo(canvas.dc());
  EXPECT_EQ(tree.focusedNode()->index(), 999'999u);
  EXPECT_LT(initialized, 400);
  EXPECT_LT(tree.measuredCount(), 400u);
  // The last row ends exactly at the bottom of the view.
  const RECT last = tree.displayRect(tree.focusedNode(), 0);
  // This holds only if the rows at the end were measured rather than estimated when the view
  // scrolled there.
  EXPECT_EQ(last.bottom, tree.clientArea().bottom);

  sendKey(tree.handle(), VK_HOME);
  EXPECT_EQ(tree.focusedNode()->index(), 0u);
  // Home moves the focus back to row 0 and the scroll position back to the top.
  EXPECT_EQ(tree.scrollTop(), 0);
}

TEST_F(VirtualTreeTest, ChildrenAppearWhenExpandedAndWalksFollowTheStructure) {
  std::vector<std::wstring> freed;
  tree.OnFreeNode = [&](VNode* node) { freed.push_back(name(node)); };
  create();
  VNode* a = tree.addChild(nullptr, std::wstring(L"a"));
  VNode* a1 = tree.addChild(a, std::wstring(L"a1"));
  tree.addChild(a1, std::wstring(L"a1x"));
  tree.addChild(a, std::wstring(L"a2"));
  VNode* b = tree.addChild(nullptr, std::wstring(L"b"));

  // Children stay hidden until their parent is expanded, so only the two roots are visible.
  EXPECT_EQ(tree.visibleCount(), 2u);
  EXPECT_EQ(name(tree.getNextVisible(a)), L"b");
  tree.expand(a);
  EXPECT_EQ(tree.visibleCount(), 4u);
  EXPECT_EQ(name(tree.getNextVisible(a1)), L"a2");
  tree.fullExpand();
  // fullExpand also opens a1, which adds a1x as the fifth visible row.
  EXPECT_EQ(tree.visibleCount(), 5u);

  std::wstring order;
  // getNext walks every node in pre-order, whether or not it is visible.
  for (VNode* n = tree.getFirst(); n; n = tree.getNext(n)) order += name(n) + L" ";
  EXPECT_EQ(order, L"a a1 a1x a2 b ");
  EXPECT_EQ(tree.absoluteIndex(b), 4u);
  EXPECT_EQ(tree.absoluteIndex(a1), 1u);
  EXPECT_EQ(name(tree.getPrevious(b)), L"a2");
  EXPECT_EQ(tree.nodeLevel(a1), 1);

  // Collapsing hides the focused row: the focus goes to the row that hid it.
  tree.setFocus(a1, 0);
  tree.collapse(a);
  EXPECT_EQ(tree.focusedNode(), a);
  tree.fullCollapse();
  EXPECT_EQ(tree.visibleCount(), 2u);

  tree.deleteNode(a);
  // a was focused after the collapse, so deleting it leaves no focus. OnFreeNode ran for the
  // subtree, children first.
  EXPECT_EQ(tree.focusedNode(), nullptr);
  EXPECT_EQ(freed, (std::vector<std::wstring>{L"a1x", L"a1", L"a2", L"a"}));
  EXPECT_EQ(tree.getFirst(), b);
  EXPECT_EQ(b->index(), 0u);
  tree.clear();
  EXPECT_EQ(freed.back(), L"b");
  // After clear, b has also been freed and no row is visible.
  EXPECT_EQ(tree.visibleCount(), 0u);
}

TEST_F(VirtualTreeTest, VirtualChildrenAreMadeOnFirstExpansion) {
  int childInits = 0;
  tree.OnInitNode = [&](VNode* parent, VNode* node, InitFlags& flags) {
    if (parent) {
      ++childInits;
      node->data() = *tree.getData<std::wstring>(parent) + L"." + std::to_wstring(node->index());
    } else {
      node->data() = std::to_wstring(node->index());
      // Only roots with an even index report children. Children leave the flags alone, so they
      // have none of their own.
      flags.hasChildren = node->index() % 2 == 0;
    }
  };
  tree.OnInitChildren = [](VNode* node) { return node->index() + 1; };
  create();
  tree.setRootNodeCount(5);
  VNode* third = tree.rootAt(2);
  EXPECT_TRUE(third->hasChildren());
  EXPECT_FALSE(tree.rootAt(1)->hasChildren());
  EXPECT_EQ(childInits, 0);
  tree.expand(third);
  EXPECT_EQ(tree.childCount(third), 3u);
  // Five roots plus root 2's three children make 8 visible rows.
  EXPECT_EQ(tree.visibleCount(), 8u);
  EXPECT_EQ(name(tree.getNextVisible(third)), L"2.0");
  tree.fullExpand();
  // fullExpand opens roots 0, 2 and 4, with 1, 3 and 5 children: 5 + 1 + 3 + 5 = 14.
  EXPECT_EQ(tree.visibleCount(), 5u + 1 + 3 + 5);
}

TEST_F(VirtualTreeTest, KeysMoveTheFocusedCell) {
  create();
  for (const wchar_t* n : {L"a", L"b", L"c"}) tree.addChild(nullptr, std::wstring(n));
  // With no focus yet, the first Down focuses the first row. Further Down presses stop at the last
  // row.
  sendKey(tree.handle(), VK_DOWN);
  EXPECT_EQ(name(tree.focusedNode()), L"a");
  sendKey(tree.handle(), VK_DOWN);
  sendKey(tree.handle(), VK_DOWN);
  sendKey(tree.handle(), VK_DOWN);
  EXPECT_EQ(name(tree.focusedNode()), L"c");
  sendKey(tree.handle(), VK_UP);
  EXPECT_EQ(name(tree.focusedNode()), L"b");
  // Moving the focus selects the new row and unselects the previous one.
  EXPECT_TRUE(tree.focusedNode()->isSelected());
  EXPECT_FALSE(tree.getFirst()->isSelected());
  EXPECT_EQ(tree.focusedColumn(), 0);
  sendKey(tree.handle(), VK_RIGHT);
  EXPECT_EQ(tree.focusedColumn(), 1);
  sendKey(tree.handle(), VK_RIGHT);
  // Right stops at column 1, the last column.
  EXPECT_EQ(tree.focusedColumn(), 1);
  sendKey(tree.handle(), VK_LEFT);
  EXPECT_EQ(tree.focusedColumn(), 0);

  // A handler that takes the key leaves the tree's own handling out.
  tree.OnKeyDown = [](WPARAM key, ShiftState, bool& handled) { handled = key == VK_DOWN; };
  sendKey(tree.handle(), VK_DOWN);
  EXPECT_EQ(name(tree.focusedNode()), L"b");
}

TEST_F(VirtualTreeTest, ClicksFocusCellsAndTheHeaderSortsAndResizes) {
  tree.options.headerClickSorts = true;
  tree.OnCompareNodes = [this](VNode* a, VNode* b, int) { return name(a).compare(name(b)); };
  std::vector<int> clicked;
  tree.OnHeaderClick = [&](int column, int) { clicked.push_back(column); };
  std::vector<int> resized;
  tree.OnColumnResize = [&](int column) { resized.push_back(column); };
  create();
  for (const wchar_t* n : {L"b", L"c", L"a"}) tree.addChild(nullptr, std::wstring(n));
  const int header = tree.headerHeight();

  // Click the "Name" header twice: ascending, then descending.
  for (int i = 0; i < 2; ++i) {
    // The first click on the Name header sorts ascending by column 0, and the second reverses it.
    // Each click is also reported to OnHeaderClick with column 0.
    SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(50, header / 2));
    SendMessageW(tree.handle(), WM_LBUTTONUP, 0, testing::point(50, header / 2));
    std::wstring order;
    for (VNode* n = tree.getFirst(); n; n = tree.getNext(n)) order += name(n);
    EXPECT_EQ(order, i == 0 ? L"abc" : L"cba");
  }
  EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
  EXPECT_EQ(tree.sortDirection, SortDirection::Descending);

  // A column that does not react to clicks.
  tree.columns[1].clickable = false;
  // With clickable turned off, a click on Value is not reported, so the list stays at two entries.
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(300, header / 2));
  SendMessageW(tree.handle(), WM_LBUTTONUP, 0, testing::point(300, header / 2));
  EXPECT_EQ(clicked.size(), 2u);

  // Drag the divider after "Name" 50 pixels left: "Value" takes the width.
  RECT client;
  GetClientRect(tree.handle(), &client);
  resized.clear();
  // x = 200 is the divider between Name and Value. After the drag, Name is 150 wide and the
  // auto-sized Value fills the rest of the client width. OnColumnResize reports column 0 and then
  // column 1.
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(200, header / 2));
  SendMessageW(tree.handle(), WM_MOUSEMOVE, MK_LBUTTON, testing::point(150, header / 2));
  SendMessageW(tree.handle(), WM_LBUTTONUP, 0, testing::point(150, header / 2));
  EXPECT_EQ(tree.columns[0].width, 150);
  EXPECT_EQ(tree.columns[1].width, client.right - 150);
  EXPECT_EQ(resized, (std::vector<int>{0, 1}));

  // A click in a row's second column focuses that cell.
  const RECT row = tree.displayRect(tree.rootAt(1), 1);
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(row.left + 5, row.top + 2));
  SendMessageW(tree.handle(), WM_LBUTTONUP, 0, testing::point(row.left + 5, row.top + 2));
  EXPECT_EQ(name(tree.focusedNode()), L"b");
  EXPECT_EQ(tree.focusedColumn(), 1);

  // Dragging the "Value" header before "Name" swaps their positions.
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(row.left + 40, header / 2));
  SendMessageW(tree.handle(), WM_MOUSEMOVE, MK_LBUTTON, testing::point(5, header / 2));
  SendMessageW(tree.handle(), WM_LBUTTONUP, 0, testing::point(5, header / 2));
  EXPECT_EQ(tree.columnOrder, (std::vector<int>{1, 0}));
  EXPECT_EQ(tree.columnLeft(1), 0);
}

// An EditLink that accepts every step and logs each call: the column for prepareEdit, and the
// cell's left edge for setBounds.
class RecordingEditor : public EditLink {
 public:
  explicit RecordingEditor(std::vector<std::string>& log) : log_(log) {}
  bool prepareEdit(VirtualTree&, VNode*, int column) override {
    log_.push_back("prepare " + std::to_string(column));
    return true;
  }
  void setBounds(RECT cell) override { log_.push_back("bounds " + std::to_string(cell.left)); }
  bool beginEdit() override {
    log_.push_back("begin");
    return true;
  }
  bool endEdit() override {
    log_.push_back("end");
    return true;
  }
  bool cancelEdit() override {
    log_.push_back("cancel");
    return true;
  }
  void processMessage(UINT, WPARAM, LPARAM) override {}

 private:
  std::vector<std::string>& log_;
};

TEST_F(VirtualTreeTest, EditingRunsTheLinkInOrderAndEndsWhenTheFocusMoves) {
  std::vector<std::string> log;
  tree.options.editable = true;
  tree.options.editOnDblClick = true;
  tree.OnCreateEditor = [&](VNode*, int) { return std::make_unique<RecordingEditor>(log); };
  tree.OnEdited = [&](VNode*, int column) { log.push_back("edited " + std::to_string(column)); };
  tree.OnEditCancelled = [&](int column) { log.push_back("cancelled " + std::to_string(column)); };
  std::vector<std::string> clicks;
  tree.OnNodeDblClick = [&](VNode* node, int column) { clicks.push_back(std::to_string(node->index()) + ":" + std::to_string(column)); };
  create();
  tree.addChild(nullptr, std::wstring(L"a"));
  tree.addChild(nullptr, std::wstring(L"b"));

  const RECT cell = tree.displayRect(tree.rootAt(0), 1);
  // The double click is reported to OnNodeDblClick and, with editOnDblClick set, also starts an
  // edit of row 0, column 1.
  SendMessageW(tree.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, testing::point(cell.left + 3, cell.top + 3));
  EXPECT_EQ(clicks, (std::vector<std::string>{"0:1"}));
  EXPECT_TRUE(tree.isEditing());
  // Moving the focus ends the edit with endEdit and then OnEdited. The focus is now row 1, still
  // in column 1.
  sendKey(tree.handle(), VK_DOWN);  // the focus moves on: the edit ends
  EXPECT_FALSE(tree.isEditing());
  // F2 starts an edit of the focused cell. It is in the same column, so its bounds show the same
  // left edge. cancelEditNode then logs cancel and OnEditCancelled. Pending window messages are
  // processed before the log is compared.
  sendKey(tree.handle(), VK_F2);
  tree.cancelEditNode();
  pumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"prepare 1", "bounds " + std::to_string(cell.left), "begin", "end",
                                           "edited 1", "prepare 1", "bounds " + std::to_string(cell.left), "begin",
                                           "cancel", "cancelled 1"}));

  // Scrolling the edited row out of view ends the edit.
  for (int i = 0; i < 100; ++i) tree.addChild(nullptr, std::wstring(L"more"));
  log.clear();
  sendKey(tree.handle(), VK_F2);
  ASSERT_TRUE(tree.isEditing());
  tree.setScrollTop(1000);
  EXPECT_FALSE(tree.isEditing());
  pumpMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "edited 1");
}

TEST_F(VirtualTreeTest, WrappedRowsGrowWhenTheirColumnNarrowsWithoutMovingTheView) {
  // Rows of growing text; heights come from wrapping column 1.
  tree.OnMeasureItem = [this](HDC dc, VNode* node, int& height) {
    // Each row's height is its column 1 text wrapped in the tree's font at that cell's text-area
    // width, plus 2 pixels.
    SelectObject(dc, tree.font(tree.fontName, tree.fontHeight, false));
    height = wrappedTextHeight(dc, tree.text(node, 1), tree.cellTextAreaWidth(node, 1)) + 2;
  };
  // Every column resize discards the known heights, so rows are measured again at the new width.
  tree.OnColumnResize = [this](int) { tree.reinitHeights(); };
  create();
  for (int i = 0; i < 200; ++i) {
    VNode* node = tree.addChild(nullptr, std::wstring(L"word word word word word word word word word word ") +
                                             std::to_wstring(i));
    tree.setMultiline(node, true);
  }
  Canvas canvas(600, 400);
  tree.paintTo(canvas.dc());
  tree.setScrollTop(500);
  tree.paintTo(canvas.dc());
  // The row at the top of the view after scrolling to 500. Its height is compared before and after
  // the resize.
  VNode* top = tree.nodeAt(POINT{10, tree.clientArea().top + 1});
  ASSERT_NE(top, nullptr);
  const int before = tree.nodeHeight(top);

  tree.setColumnWidth(0, 500);  // Value narrows to 100 pixels
  tree.paintTo(canvas.dc());
  // The row wraps onto more lines and grows taller, yet the scroll position stays at 500.
  EXPECT_GT(tree.nodeHeight(top), before);
  EXPECT_EQ(tree.scrollTop(), 500);
}

TEST_F(VirtualTreeTest, AFixedColumnStaysWhenTheOthersScrollSideways) {
  // 860 pixels of columns in a 600-pixel control allow sideways scrolling. Only column 0 is fixed.
  tree.columns = {{L"N", 60}, {L"Serial", 400}, {L"Date", 400}};
  tree.columns[0].fixed = true;
  tree.autoSizeColumn = -1;
  create();
  VNode* row = tree.addChild(nullptr, std::wstring(L"a"));
  tree.setScrollLeft(150);
  ASSERT_EQ(tree.scrollLeft(), 150);
  EXPECT_EQ(tree.displayRect(row, 0).left, 0);
  EXPECT_EQ(tree.displayRect(row, 1).left, 60 - 150);
  EXPECT_EQ(tree.displayRect(row, 2).left, 460 - 150);
  // The scrolled column is hidden under the fixed one, not hit through it.
  EXPECT_EQ(tree.columnAt(30), 0);
  EXPECT_EQ(tree.columnAt(70), 1);
  EXPECT_EQ(tree.columnAt(320), 2);
  Canvas canvas(600, 400);
  tree.paintTo(canvas.dc());  // paints without touching the fixed column's area
  // x 59 is the last pixel of the fixed 60-pixel column, where its vertical grid line is. It keeps
  // the grid colour instead of being covered by the scrolled column 1.
  EXPECT_EQ(canvas.pixel(59, tree.displayRect(row, 0).top + 2), tree.colors.gridLine);
}

TEST_F(VirtualTreeTest, AFailingHandlerDoesNotEscapeTheWindowProcedure) {
  // Every text request throws. The test checks that painting still validates the window and that
  // keys still move the focus afterwards.
  tree.OnGetText = [](VNode*, int, TextType, std::wstring&) { throw std::runtime_error("broken row"); };
  create();
  tree.addChild(nullptr, std::wstring(L"a"));
  InvalidateRect(tree.handle(), nullptr, FALSE);
  UpdateWindow(tree.handle());
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(tree.handle(), &pending, FALSE));  // the paint was still ended
  sendKey(tree.handle(), VK_DOWN);
  EXPECT_EQ(tree.focusedNode(), tree.rootAt(0));
}

TEST_F(VirtualTreeTest, ExpandButtonsInTheMainColumnToggleRows) {
  tree.options.showButtons = true;
  tree.options.showRootButtons = true;
  tree.options.toggleOnDblClick = true;
  tree.mainColumn = 1;
  tree.OnInitNode = [](VNode* parent, VNode* node, InitFlags& flags) {
    node->data() = std::wstring(parent ? L"child" : L"entry");
    flags.hasChildren = !parent;
  };
  tree.OnInitChildren = [](VNode*) { return 2u; };
  create();
  tree.setRootNodeCount(3);
  VNode* first = tree.rootAt(0);
  const RECT cell = tree.displayRect(first, 1);
  // The button sits in the indent step before the text of column 1.
  const int buttonX = cell.left + tree.cellMargin + tree.indent / 2;
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(buttonX, cell.top + 4));
  EXPECT_TRUE(first->isExpanded());
  // Three roots plus the two children of the first make 5 visible rows.
  EXPECT_EQ(tree.visibleCount(), 5u);
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(buttonX, cell.top + 4));
  EXPECT_FALSE(first->isExpanded());
  // A click on the text focuses the row; a double click toggles it.
  const RECT second = tree.displayRect(tree.rootAt(1), 1);
  // x = left + 60 lands on the text, not the button. A single click there only focuses the row,
  // and with toggleOnDblClick a double click expands it.
  SendMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON, testing::point(second.left + 60, second.top + 4));
  EXPECT_EQ(tree.focusedNode(), tree.rootAt(1));
  EXPECT_FALSE(tree.rootAt(1)->isExpanded());
  SendMessageW(tree.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, testing::point(second.left + 60, second.top + 4));
  EXPECT_TRUE(tree.rootAt(1)->isExpanded());
  // Children are indented one step further than their entry.
  VNode* child = tree.getFirstChild(tree.rootAt(1));
  // The child is one level deeper, so its text area is one indent step narrower.
  EXPECT_EQ(tree.cellTextAreaWidth(child, 1), tree.cellTextAreaWidth(tree.rootAt(1), 1) - tree.indent);
}

TEST_F(VirtualTreeTest, TheHintShowsOnlyCutOffTexts) {
  tree.options.showHints = true;
  tree.OnGetText = [this](VNode* node, int, TextType type, std::wstring& text) {
    // The data is shown as it is, without the "/column" suffix, so hint texts can be compared
    // directly.
    if (type == TextType::Normal) text = *tree.getData<std::wstring>(node);
  };
  create();
  tree.addChild(nullptr, std::wstring(L"short"));
  tree.addChild(nullptr, std::wstring(L"a text far too long for a column only two hundred pixels wide"));
  VNode* multi = tree.addChild(nullptr, std::wstring(L"wrapped text is never cut off, it wraps into a taller row"));
  tree.setMultiline(multi, true);
  auto hover = [&](VNode* node) {
    const RECT cell = tree.displayRect(node, 0);
    SendMessageW(tree.handle(), WM_MOUSEMOVE, 0, testing::point(cell.left + 5, cell.top + 2));
    return tree.hintText();
  };
  // Only a text cut off in its cell is offered as a hint. A short text, or a multiline row whose
  // text wraps, gives none.
  EXPECT_EQ(hover(tree.rootAt(1)), L"a text far too long for a column only two hundred pixels wide");
  EXPECT_EQ(hover(tree.rootAt(0)), L"");
  EXPECT_EQ(hover(multi), L"");
}

TEST_F(VirtualTreeTest, TheHintMeasuresAgainstThePaintedTextArea) {
  // Indented top-level rows: the text area is one indent step and the grid
  // line narrower than the cell less its margins.
  tree.options.showHints = true;
  tree.options.indentRoots = true;
  tree.OnGetText = [this](VNode* node, int, TextType type, std::wstring& text) {
    if (type == TextType::Normal) text = *tree.getData<std::wstring>(node);
  };
  create();
  VNode* row = tree.addChild(nullptr, std::wstring());
  const CellBox box = tree.cellBox(row, 0);
  EXPECT_EQ(box.text.width(), tree.cellTextAreaWidth(row, 0));
  // With indentRoots set, a root cell loses cellMargin, one indent step, textMargin on each side
  // and 1 pixel for the grid line from its 200 pixels.
  EXPECT_EQ(box.text.width(), 200 - tree.cellMargin - tree.indent - 2 * tree.textMargin - 1);
  // A text just wider than that area, though narrower than the cell less its margins.
  Canvas canvas(10, 10);
  SelectObject(canvas.dc(), tree.font(tree.fontName, tree.fontHeight, false));
  std::wstring text = L"w";
  while (textWidth(canvas.dc(), text) <= box.text.width()) text += L"w";
  ASSERT_LT(textWidth(canvas.dc(), text), 200 - 2 * tree.textMargin - tree.cellMargin);
  *tree.getData<std::wstring>(row) = text;
  const RECT cell = tree.displayRect(row, 0);
  SendMessageW(tree.handle(), WM_MOUSEMOVE, 0, testing::point(cell.left + 30, cell.top + 2));
  EXPECT_EQ(tree.hintText(), text);
  // One character fewer fits the text area, so no hint is given.
  text.pop_back();
  *tree.getData<std::wstring>(row) = text;
  SendMessageW(tree.handle(), WM_MOUSEMOVE, 0, testing::point(cell.left + 31, cell.top + 2));
  EXPECT_EQ(tree.hintText(), L"");
}

// The static text follows where the normal text really ends, whatever the
// column's alignment: after a right-aligned text no room is left, and it is
// not drawn at all rather than over or before it.
TEST_F(VirtualTreeTest, TheStaticTextFollowsTheNormalTextInEveryAlignment) {
  tree.OnGetText = [](VNode*, int column, TextType type, std::wstring& text) {
    // Only column 0 has texts: "normal" as the normal text and "static" as the static one.
    if (column == 0) text = type == TextType::Normal ? L"normal" : L"static";
  };
  create();
  VNode* row = tree.addChild(nullptr);
  Canvas canvas(10, 10);
  SelectObject(canvas.dc(), tree.font(tree.fontName, tree.fontHeight, false));
  const int normalWidth = textWidth(canvas.dc(), L"normal");
  const struct {
    Alignment alignment;
    std::vector<std::wstring> texts;
  } cases[] = {{Alignment::Left, {L"normal", L"static"}},
               {Alignment::Center, {L"normal", L"static"}},
               {Alignment::Right, {L"normal"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    tree.columns[0].alignment = c.alignment;
    const std::vector<testing::DrawnText> drawn = testing::drawnTexts(tree);
    const RECT cell = tree.displayRect(row, 0);
    ASSERT_EQ(testing::textsIn(drawn, cell), c.texts);
    // staticLeft stays at INT_MAX when the static text is not drawn, so the last check also passes
    // in the right-aligned case.
    int normalLeft = 0, staticLeft = INT_MAX;
    for (const testing::DrawnText& text : drawn) {
      if (text.text == L"normal") normalLeft = text.at.x;
      if (text.text == L"static") staticLeft = text.at.x;
    }
    // Wherever alignment puts the normal text, the static text starts at least textMargin after
    // the normal text's end.
    EXPECT_GE(staticLeft, normalLeft + normalWidth + tree.textMargin);
  }
}

TEST_F(VirtualTreeTest, PaintsGridLinesAndTheFocusedCell) {
  tree.colors.gridLine = RGB(128, 128, 128);
  // Distinct colours for the focused and unfocused selection let the pixel checks tell which one
  // was painted.
  tree.colors.focusedSelection = RGB(0x91, 0xC2, 0xEA);
  tree.colors.unfocusedSelection = RGB(255, 255, 255);
  create();
  tree.addChild(nullptr, std::wstring(L"a"));
  tree.addChild(nullptr, std::wstring(L"b"));
  SetFocus(tree.handle());
  tree.setSelected(tree.rootAt(1), true);
  tree.setFocus(tree.rootAt(1), 1);
  Canvas canvas(600, 400);
  tree.paintTo(canvas.dc());
  const RECT a0 = tree.displayRect(tree.rootAt(0), 0);
  const RECT b1 = tree.displayRect(tree.rootAt(1), 1);
  // The bottom row of pixels and the right column of pixels of cell a0 carry the grid line.
  EXPECT_EQ(canvas.pixel(a0.left + 50, a0.bottom - 1), RGB(128, 128, 128));
  EXPECT_EQ(canvas.pixel(a0.right - 1, a0.top + 3), RGB(128, 128, 128));
  // The expected colour depends on whether the tree actually holds the keyboard focus, since
  // SetFocus may not succeed in a test window.
  const COLORREF expected = GetFocus() == tree.handle() ? RGB(0x91, 0xC2, 0xEA) : RGB(255, 255, 255);
  EXPECT_EQ(canvas.pixel(b1.right - 5, b1.top + 2), expected);
  // This is row b's column 0. The row is selected but the column is not the focused one, so it
  // stays white: only the focused cell is filled.
  EXPECT_EQ(canvas.pixel(a0.right - 5, b1.top + 2), RGB(255, 255, 255));  // not the focused column
}

}  // namespace
}  // namespace ui
