/*
 * Tests RowList, the row model filled before the tree. AddNode stores the record and decides
 * MultiLine by kind, rows keep their addresses while more are added, and forEach walks them
 * depth-first with their level. addRowsToTree then builds a VirtualTree from the list, following
 * Expanded. showRowInNode refills one node from another row and adds that row's children.
 */
#include <gtest/gtest.h>

#include "documents/row_model.h"
#include "ui/tree_test_window.h"
#include "viewer/tree_rendering.h"

namespace zentrova {
namespace {

TEST(RowModel, AddNodeStoresTheRecordAndDecidesWrapping) {
  RowList rows;
  for (int kind = ntGeneral; kind < kNodeTypeCount; ++kind) {
    const auto type = static_cast<TNodeType>(kind);
    if (type == ntNull) continue;  // never stored in a row
    // IsHEX follows the kind's parity so both flag values are covered across the kinds.
    Row* row = rows.AddNode(L"p", L"v", L"d", type, 0x123456, nullptr, kind % 2 == 0);
    // These seven kinds stay on one line; every other kind wraps.
    const bool single = type == ntCollapsedExt || type == ntSingleLine || type == ntNotVerified ||
                        type == ntVerified || type == ntTimeStamp || type == ntVerifying || type == ntNotChecked;
    EXPECT_EQ(row->MultiLine, !single) << nodeTypeName(type);
    EXPECT_EQ(row->Rec.NodeType, type);
    EXPECT_EQ(row->Rec.IsHEX, kind % 2 == 0);
    EXPECT_FALSE(row->Expanded);
  }
  // The first stored row keeps the texts and colour passed to AddNode unchanged.
  const Row& first = *rows.rows().front();
  EXPECT_EQ(first.Rec.Param, L"p");
  EXPECT_EQ(first.Rec.Val, L"v");
  EXPECT_EQ(first.Rec.Descr, L"d");
  EXPECT_EQ(first.Rec.Color, 0x123456);
}

TEST(RowModel, RowsStayValidWhileMoreAreAddedAndWalkInOrder) {
  RowList rows;
  // The pointers to issuer and subject are kept through 100 more additions and then used as
  // parents, so stored rows must not move as the list grows.
  Row* issuer = rows.AddNode(L"Issuer", L"", L"", ntGeneral, 0, nullptr, false);
  Row* subject = rows.AddNode(L"Subject", L"", L"", ntGeneral, 0, nullptr, false);
  for (int i = 0; i < 100; ++i) rows.AddNode(L"Later", L"", L"", ntGeneral, 0, nullptr, false);
  // Children added through rows returned long before.
  rows.AddNode(L"CN", L"Test", L"Common Name", ntSingleLine, 0, issuer, false);
  rows.AddNode(L"O", L"Org", L"Organization", ntSingleLine, 0, subject, false);
  issuer->Expanded = true;

  std::wstring order;
  // forEach also visits children of rows that are not expanded: O under Subject is listed though
  // only Issuer is expanded.
  rows.forEach([&](const Row& row, int level) {
    if (row.Rec.Param != L"Later") order += std::to_wstring(level) + row.Rec.Param + L" ";
  });
  EXPECT_EQ(order, L"0Issuer 1CN 0Subject 1O ");
}

TEST(RowModel, TheTreeIsMadeFromTheList) {
  ui::testing::TestWindow window;
  ui::VirtualTree tree;
  configureFieldTree(tree, 350);
  tree.create(window.handle(), RECT{0, 0, 600, 300});

  RowList rows;
  rows.AddNode(L"Format", L"X.509", L"", ntGeneral, 0xD0FFFF, nullptr, false);
  Row* issuer = rows.AddNode(L"Issuer", L"CN=Test", L"", ntGeneral, 0xFFFFF4, nullptr, false);
  rows.AddNode(L"CN", L"Test", L"Common Name", ntSingleLine, 0xFFFFF4, issuer, false);
  Row* exts = rows.AddNode(L"Extensions", L"", L"", ntGeneral, 0xF0FBFF, nullptr, false);
  rows.AddNode(L"Key Usage", L"Digital Signature", L"", ntCriticalExt, 0xF0FBFF, exts, false);
  issuer->Expanded = true;
  addRowsToTree(tree, rows);

  EXPECT_EQ(tree.visibleCount(), 4u);  // "Extensions" stays collapsed
  ui::VNode* cn = tree.getNextVisible(tree.rootAt(1));
  ASSERT_NE(cn, nullptr);
  EXPECT_EQ(tree.getData<TNodeRec>(cn)->Descr, L"Common Name");
  // CN is ntSingleLine, so its node does not wrap; Format is ntGeneral, so its node does.
  EXPECT_FALSE(cn->isMultiline());
  EXPECT_TRUE(tree.rootAt(0)->isMultiline());

  // A node made to show another row (a collapsed group the user opens): its
  // record, wrapping and expansion follow the row, and its children are added.
  ui::VNode* group = tree.rootAt(2);
  // opened copies the group's record, changes its value, and adds one child named Item.
  // showRowInNode must apply that value, MultiLine false and Expanded true.
  Row opened;
  opened.Rec = *tree.getData<TNodeRec>(group);
  opened.Rec.Val = L"opened";
  opened.Expanded = true;
  opened.MultiLine = false;
  opened.Children.push_back(std::make_unique<Row>());
  opened.Children.back()->Rec.Param = L"Item";
  showRowInNode(tree, group, opened);
  EXPECT_EQ(tree.getData<TNodeRec>(group)->Val, L"opened");
  EXPECT_FALSE(group->isMultiline());
  // The existing Key Usage child stays first and Item is appended after it, so Item is found as
  // the first child's next sibling.
  ASSERT_EQ(tree.childCount(group), 2u);
  EXPECT_EQ(tree.getData<TNodeRec>(tree.getNextSibling(tree.getFirstChild(group)))->Param, L"Item");
  // The six are the earlier four plus Key Usage and Item.
  EXPECT_EQ(tree.visibleCount(), 6u);  // now expanded: both children show
}

}  // namespace
}  // namespace zentrova
