/*
 * Tests the field tree's drawing rules. cellText picks which record text shows in each column and
 * text type, paintTextLook derives colour, bold and font per kind, and cellBackground yields the
 * row colour only when colorizing. FieldTreeTest wires FieldTreeRendering to a real VirtualTree
 * together with hexFontName, colorize and flTreePainted. Tests change those fields between paints
 * and then check pixels, row heights and the scroll position.
 */
#include "viewer/tree_rendering.h"

#include <gtest/gtest.h>

#include "documents/row_model.h"
#include "ui/tree_test_window.h"

namespace zentrova {
namespace {

using ui::TextType;
using namespace text_color;

// Caption and background colour are fixed; only the kind, value, description and hex flag vary
// between tests.
TNodeRec record(TNodeType type, std::wstring val = L"value", std::wstring descr = L"", bool isHex = false) {
  TNodeRec rec;
  rec.Param = L"caption";
  rec.Val = std::move(val);
  rec.Descr = std::move(descr);
  rec.NodeType = type;
  rec.Color = 0xD0FFFF;
  rec.IsHEX = isHex;
  return rec;
}

TEST(TreeRendering, TextsByColumnAndKind) {
  // Walks every kind value from ntGeneral up to kNodeTypeCount.
  for (int kind = ntGeneral; kind < kNodeTypeCount; ++kind) {
    const auto type = static_cast<TNodeType>(kind);
    if (type == ntNull) continue;  // never stored in a row
    SCOPED_TRACE(nodeTypeName(type));
    const TNodeRec rec = record(type, L"v", L"d");
    // These five kinds show the description as static text beside the value in column 1. Every
    // other kind shows it after the caption in column 0. Column 2 is empty for all kinds.
    const bool valueSide = type == ntNotVerified || type == ntVerified || type == ntTimeStamp ||
                           type == ntVerifying || type == ntNotChecked;
    EXPECT_EQ(cellText(rec, 0, TextType::Normal), L"caption");
    EXPECT_EQ(cellText(rec, 1, TextType::Normal), L"v");
    EXPECT_EQ(cellText(rec, 2, TextType::Normal), L"");
    EXPECT_EQ(cellText(rec, 0, TextType::Static), valueSide ? L"" : L"d");
    EXPECT_EQ(cellText(rec, 1, TextType::Static), valueSide ? L"d" : L"");
  }
  // For a null node, NodeType gives ntNull and NodeIsHEX gives false. A record counts as hex
  // either through its IsHEX flag or by being ntHex.
  EXPECT_EQ(NodeType(nullptr), ntNull);
  EXPECT_FALSE(NodeIsHEX(nullptr));
  TNodeRec flagged = record(ntGeneral, L"", L"", true);
  TNodeRec hexKind = record(ntHex);
  EXPECT_TRUE(NodeIsHEX(&flagged));
  EXPECT_TRUE(NodeIsHEX(&hexKind));
}

// The look of each kind, unfocused, in a child row: the colours and bold of
// the Field and Value texts and whether the value takes the hex font.
struct LookCase {
  TNodeType type;
  const wchar_t* value;
  TColor field;
  TColor valueColor;
  bool valueBold;
  bool hexFont;
};

// ntTrusted and ntWinTrustStatus appear several times with different value texts, because their
// colour follows the text. Exact "OK" gives green and bold, while lowercase "ok" falls to purple,
// so the match is case-sensitive. The in-progress texts give grey, and any other text gives purple
// or red. Only ntHex takes the hex font by kind.
const LookCase kLooks[] = {
    {ntGeneral, L"x", kBlack, kBlack, false, false},
    {ntSigner, L"x", kBlack, kBlue, true, false},
    {ntHex, L"01 02", kBlack, kBlack, false, true},
    {ntCollapsedExt, L"x", kBlack, kBlack, false, false},
    {ntCriticalExt, L"x", kMaroon, kBlack, false, false},
    {ntSingleLine, L"x", kBlack, kBlack, false, false},
    {ntDateOut, L"x", kBlack, kRed, false, false},
    {ntTrusted, L"OK", kBlack, kGreen, true, false},
    {ntTrusted, L"validating...", kBlack, kMediumGrey, false, false},
    {ntTrusted, L"The certificate is revoked.", kBlack, kPurple, false, false},
    {ntTrusted, L"ok", kBlack, kPurple, false, false},
    {ntWinTrustStatus, L"OK", kBlack, kGreen, true, false},
    {ntWinTrustStatus, L"checking...", kBlack, kMediumGrey, true, false},
    {ntWinTrustStatus, L"Failed", kBlack, kRed, true, false},
    {ntNotVerified, L"No", kMaroon, kRed, true, false},
    {ntVerified, L"Yes", kMaroon, kGreen, true, false},
    {ntDetached, L"x", kMaroon, kMediumGrey, false, false},
    {ntVerifying, L"checking...", kMaroon, kMediumGrey, true, false},
    {ntNotChecked, L"Not checked: the file cannot be read", kMaroon, kDarkOrange, true, false},
    {ntTimeStamp, L"x", kBlack, kBlack, false, false},
};

TEST(TreeRendering, ColourAndFontRulesForEveryKind) {
  const std::wstring hex = L"Courier New";
  // Stands for the tree's default look; paintTextLook returns an adjusted copy, and Tahoma stays
  // unless the hex font applies.
  const TextLook start{kBlack, L"Tahoma", false};
  for (const LookCase& c : kLooks) {
    // Narrows the value one unit per char for the trace label, which is enough for the ASCII
    // values in the table.
    SCOPED_TRACE(std::string(nodeTypeName(c.type)) + " " + std::string(c.value, c.value + wcslen(c.value)));
    const TNodeRec rec = record(c.type, c.value, L"descr");
    // The two flags after the text type are top-level and focused, as the checks below use them.
    const TextLook field = paintTextLook(start, rec, 0, TextType::Normal, false, false, hex);
    EXPECT_EQ(field.color, c.field);
    EXPECT_FALSE(field.bold);
    EXPECT_EQ(field.fontName, L"Tahoma");  // a caption never takes the hex font
    const TextLook value = paintTextLook(start, rec, 1, TextType::Normal, false, false, hex);
    EXPECT_EQ(value.color, c.valueColor);
    EXPECT_EQ(value.bold, c.valueBold);
    EXPECT_EQ(value.fontName, c.hexFont ? hex : L"Tahoma");

    // Every top-level caption is bold.
    EXPECT_TRUE(paintTextLook(start, rec, 0, TextType::Normal, true, false, hex).bold);

    // The focused cell keeps the tree's selection text colour; font and bold stay.
    const TColor selectionText = 0x010203;
    // In a focused cell the incoming colour is kept whatever the kind. Bold still applies, but
    // only to the Value column of kinds whose valueBold is set.
    const TextLook focused{selectionText, L"Tahoma", false};
    for (int column : {0, 1}) {
      const TextLook look = paintTextLook(focused, rec, column, TextType::Normal, false, true, hex);
      EXPECT_EQ(look.color, selectionText);
      EXPECT_EQ(look.bold, column == 1 && c.valueBold);
    }
    EXPECT_EQ(paintTextLook(focused, rec, 1, TextType::Normal, false, true, hex).fontName,
              c.hexFont ? hex : L"Tahoma");

    // Static text: regular, grey, aqua in the focused cell.
    for (int column : {0, 1}) {
      // Static text is grey when unfocused and aqua when focused, and never bold, in both columns.
      EXPECT_EQ(paintTextLook(start, rec, column, TextType::Static, true, false, hex).color, kGrey);
      EXPECT_EQ(paintTextLook(start, rec, column, TextType::Static, true, true, hex).color, kAqua);
      EXPECT_FALSE(paintTextLook(start, rec, column, TextType::Static, true, false, hex).bold);
    }
  }
  // A flagged value of any kind takes the hex font, in the Value column only.
  const TNodeRec flagged = record(ntCriticalExt, L"01", L"", true);
  // ntCriticalExt keeps Tahoma by kind, so here only the IsHEX flag can bring in the hex font.
  EXPECT_EQ(paintTextLook(start, flagged, 1, TextType::Normal, false, false, hex).fontName, hex);
  EXPECT_EQ(paintTextLook(start, flagged, 0, TextType::Normal, false, false, hex).fontName, L"Tahoma");
}

TEST(TreeRendering, BackgroundFollowsColorize) {
  const TNodeRec rec = record(ntGeneral);
  TColor color = 0;
  // With colorize on, the call returns true and writes the record's colour. With colorize off, it
  // returns false.
  EXPECT_TRUE(cellBackground(rec, true, color));
  EXPECT_EQ(color, 0xD0FFFF);
  EXPECT_FALSE(cellBackground(rec, false, color));
}

class FieldTreeTest : public ::testing::Test {
 protected:
  // rendering keeps hold of tree and the three fields, so they are declared before it and are
  // constructed first. The Field column is set to 350 before connect and create; on a 700-pixel
  // tree the Value column gets the rest.
  FieldTreeTest() : rendering(tree, hexFontName, colorize, flTreePainted) {
    configureFieldTree(tree, 350);
    rendering.connect();
    tree.create(window.handle(), RECT{0, 0, 700, 400});
  }
  // Paints straight into the canvas bitmap so pixels and heights can be read right after.
  void paint() { tree.paintTo(canvas.dc()); }

  ui::testing::TestWindow window;
  ui::VirtualTree tree;
  std::wstring hexFontName = L"Courier New";
  bool colorize = true;
  bool flTreePainted = true;
  FieldTreeRendering rendering;
  ui::testing::Canvas canvas{700, 400};
};

TEST_F(FieldTreeTest, RowBackgroundsOnlyWhileColorizing) {
  RowList rows;
  rows.AddNode(L"Format", L"X.509", L"", ntGeneral, 0xD0FFFF, nullptr, false);
  rows.AddNode(L"Issuer", L"CN=Test", L"", ntGeneral, 0xFFFFF4, nullptr, false);
  addRowsToTree(tree, rows);
  paint();
  const RECT second = tree.displayRect(tree.rootAt(1), 1);
  const int x = second.right - 10, y = second.top + 2;
  // A TColor stores blue in its low byte, so 0xFFFFF4 reads back as RGB(0xF4,0xFF,0xFF). The
  // sample sits 10 pixels inside the right edge of the second row's Value cell; with colorize off
  // the same spot is white.
  EXPECT_EQ(canvas.pixel(x, y), RGB(0xF4, 0xFF, 0xFF));
  colorize = false;
  paint();
  EXPECT_EQ(canvas.pixel(x, y), RGB(255, 255, 255));
}

TEST_F(FieldTreeTest, ChildRowsAreIndentedWithoutTreeLinesOrButtons) {
  colorize = false;
  RowList rows;
  Row* group = rows.AddNode(L"Extensions", L"", L"", ntGeneral, 0xD0FFFF, nullptr, false);
  Row* first = rows.AddNode(L"Key Usage", L"Digital Signature", L"", ntGeneral, 0xD0FFFF, group, false);
  rows.AddNode(L"Critical", L"Yes", L"", ntGeneral, 0xD0FFFF, first, false);
  rows.AddNode(L"Basic Constraints", L"CA", L"", ntGeneral, 0xD0FFFF, group, false);
  // Expanded is set before addRowsToTree, which reads it while building the nodes.
  group->Expanded = true;
  first->Expanded = true;
  addRowsToTree(tree, rows);
  paint();
  ui::VNode* child = tree.getFirstChild(tree.rootAt(0));
  ui::VNode* grandchild = tree.getFirstChild(child);
  ASSERT_NE(grandchild, nullptr);
  // The indent before a child's caption is background only: no connector
  // down the side and none across to the row, no expand box.
  for (ui::VNode* row : {child, grandchild, tree.getNextSibling(child)}) {
    const RECT cell = tree.displayRect(row, 0);
    // The indent spans the node's level times tree.indent from the cell's left edge. Every pixel
    // in it except the bottom pixel row must be white.
    const int indentRight = cell.left + tree.nodeLevel(row) * tree.indent;
    for (int y = cell.top; y < cell.bottom - 1; ++y)
      for (int x = cell.left; x < indentRight; ++x)
        ASSERT_EQ(canvas.pixel(x, y), RGB(255, 255, 255)) << "at " << x << "," << y;
  }
}

TEST_F(FieldTreeTest, FirstPaintAfterAFillRemeasuresAndScrollsToTheTop) {
  RowList rows;
  for (int i = 0; i < 100; ++i) rows.AddNode(L"Row", std::to_wstring(i), L"", ntGeneral, 0xD0FFFF, nullptr, false);
  addRowsToTree(tree, rows);
  paint();
  // Scrolls away from the top after a normal paint. Clearing flTreePainted makes the next paint
  // remeasure, set the flag again and return to scroll position 0.
  tree.setScrollTop(400);
  ASSERT_EQ(tree.scrollTop(), 400);
  flTreePainted = false;  // what a fill leaves behind
  paint();
  EXPECT_TRUE(flTreePainted);
  EXPECT_EQ(tree.scrollTop(), 0);
}

TEST_F(FieldTreeTest, WrappedRowsGrowWhenTheValueColumnNarrowsAndTheViewStays) {
  RowList rows;
  std::wstring longValue;
  // Forty repeats of a 12-character group give a 480-character value, long enough to wrap.
  for (int i = 0; i < 40; ++i) longValue += L"0A 1B 2C 3D ";
  for (int i = 0; i < 60; ++i) {
    rows.AddNode(L"Public key", longValue, L"", ntHex, 0xE9E9E9, nullptr, false);
    rows.AddNode(L"CN", longValue, L"Common Name", ntSingleLine, 0xFFFFF4, nullptr, false);
  }
  addRowsToTree(tree, rows);
  paint();
  paint();
  tree.setScrollTop(300);
  paint();
  ui::VNode* top = tree.nodeAt(POINT{10, tree.clientArea().top + 1});
  ASSERT_NE(top, nullptr);
  // Rows alternate between ntHex, which wraps, and ntSingleLine, which does not. Either kind may
  // sit at the top, so wrapped is the first wrapping row and single is the row after it.
  ui::VNode* wrapped = top->isMultiline() ? top : tree.getNextVisible(top);
  ui::VNode* single = tree.getNextVisible(wrapped);
  const int before = tree.nodeHeight(wrapped);
  const int singleBefore = tree.nodeHeight(single);

  // 700 minus 550 leaves 150 pixels.
  tree.setColumnWidth(0, 550);  // the Value column is left with 150 pixels
  paint();
  EXPECT_GT(tree.nodeHeight(wrapped), before);
  // The wrapped rows grow, but the scroll offset itself stays at 300.
  EXPECT_EQ(tree.scrollTop(), 300);
  // A single-line row stays one line tall however long its value.
  EXPECT_EQ(tree.nodeHeight(single), singleBefore);
  EXPECT_LT(singleBefore, before);
}

TEST_F(FieldTreeTest, AStatusReplacedAfterPaintingGetsTheHeightItNeeds) {
  RowList rows;
  rows.AddNode(L"Status", L"validating...", L"", ntTrusted, 0xD0FFFF, nullptr, false);
  addRowsToTree(tree, rows);
  paint();
  ui::VNode* status = tree.rootAt(0);
  const int before = tree.nodeHeight(status);
  std::wstring verdict;
  for (int i = 0; i < 12; ++i) verdict += L"The revocation status of the certificate is unknown. ";
  // The value is changed in the node's record after the first paint, and invalidateNode is the
  // only notice. The next paint must remeasure so the long verdict gets more than twice the
  // one-line height.
  tree.getData<TNodeRec>(status)->Val = verdict;
  tree.invalidateNode(status);  // what the window does when a worker reports
  paint();
  EXPECT_GT(tree.nodeHeight(status), 2 * before);
}

}  // namespace
}  // namespace zentrova
