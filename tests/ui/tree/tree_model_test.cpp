/*
 * Tests TreeModel: walk order, levels and absolute indices; virtual root rows initialised through
 * OnInitNode only when first reached; deletion and clearing with their events; collapse and expand
 * notifications; stable sorting by level; and selection. Nodes carry std::any data. The add and
 * name helpers store and read a std::string in it, so whole walks can be compared as one string.
 */
#include "ui/tree/tree_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

std::string name(const VNode* node) {
  if (!node) return "(none)";
  // A pointer any_cast returns null rather than throwing when the data is not a std::string, which
  // gives "(no data)".
  const auto* text = std::any_cast<std::string>(&node->data());
  return text ? *text : "(no data)";
}

VNode* add(TreeModel& model, VNode* parent, const std::string& text) {
  VNode* node = model.addChild(parent);
  node->data() = text;
  return node;
}

std::string walk(TreeModel& model) {
  std::string order;
  // getFirst and getNext walk depth first in pre-order. In the first test nothing is expanded and
  // all children still appear, so the walk does not depend on expansion.
  for (VNode* n = model.getFirst(); n; n = model.getNext(n)) order += name(n) + " ";
  return order;
}

TEST(TreeModel, WalksLevelsAndIndexesFollowTheStructure) {
  TreeModel model;
  VNode* a = add(model, nullptr, "a");
  VNode* a1 = add(model, a, "a1");
  VNode* a1x = add(model, a1, "a1x");
  VNode* a2 = add(model, a, "a2");
  VNode* b = add(model, nullptr, "b");
  EXPECT_EQ(walk(model), "a a1 a1x a2 b ");
  EXPECT_EQ(name(model.getPrevious(b)), "a2");
  EXPECT_EQ(name(model.getPrevious(a2)), "a1x");
  EXPECT_EQ(model.getPrevious(a1), a);
  EXPECT_EQ(model.getPrevious(a), nullptr);
  EXPECT_EQ(model.getNextSibling(a1), a2);
  EXPECT_EQ(model.getNextSibling(a2), nullptr);
  EXPECT_EQ(model.nodeLevel(a1x), 2);
  // absoluteIndex counts positions in that same pre-order walk: a is 0, a1x is 2 and b is 4.
  EXPECT_EQ(model.absoluteIndex(a), 0u);
  EXPECT_EQ(model.absoluteIndex(a1x), 2u);
  EXPECT_EQ(model.absoluteIndex(b), 4u);
  EXPECT_EQ(model.childCount(a), 2u);
  // Passing nullptr as the parent counts the root nodes.
  EXPECT_EQ(model.childCount(nullptr), 2u);
  EXPECT_TRUE(a->hasChildren());
  EXPECT_FALSE(b->hasChildren());
  EXPECT_TRUE(model.hasNextSibling(a1));
  EXPECT_FALSE(model.hasNextSibling(a2));
}

TEST(TreeModel, VirtualRowsAreInitialisedOnceWhenFirstReached) {
  TreeModel model;
  int rootInits = 0;
  int childInits = 0;
  int childLists = 0;
  // Roots take their index as data. Even roots report children, root 1 is multiline, and root 4
  // asks to be expanded as soon as it is initialised. Children take their parent's name, a dot and
  // their own index.
  model.OnInitNode = [&](VNode* parent, VNode* node, InitFlags& flags) {
    if (parent) {
      ++childInits;
      node->data() = name(parent) + "." + std::to_string(node->index());
      return;
    }
    ++rootInits;
    node->data() = std::to_string(node->index());
    flags.hasChildren = node->index() % 2 == 0;
    flags.multiline = node->index() == 1;
    flags.expanded = node->index() == 4;  // opens itself when first reached
  };
  model.OnInitChildren = [&](VNode* node) {
    ++childLists;
    return node->index() + 1;
  };
  model.setRootNodeCount(1'000'000);
  EXPECT_EQ(model.rootNodeCount(), 1'000'000u);
  // Setting the root count initialises no row at all.
  EXPECT_EQ(rootInits, 0);

  VNode* third = model.rootAt(2);
  EXPECT_EQ(rootInits, 1);
  EXPECT_TRUE(third->hasChildren());
  EXPECT_TRUE(model.rootAt(1)->isMultiline());
  EXPECT_EQ(model.rootAt(2), third);  // no second initialisation
  // The count of 2 is from rootAt(2) and rootAt(1). The repeated rootAt(2) added nothing.
  EXPECT_EQ(rootInits, 2);
  EXPECT_EQ(childLists, 0);

  int structureChanges = 0;
  model.OnStructureChanged = [&] { ++structureChanges; };
  // Expanding runs OnInitChildren once, which gives index + 1 = 3 children for root 2, and raises
  // exactly one structure change.
  EXPECT_TRUE(model.setExpanded(third, true));
  EXPECT_EQ(childLists, 1);
  EXPECT_EQ(model.childCount(third), 3u);
  EXPECT_EQ(name(model.getFirstChild(third)), "2.0");
  EXPECT_EQ(structureChanges, 1);
  EXPECT_FALSE(model.setExpanded(third, true));  // no change, no event
  // Root 1 has an odd index and no children, so expanding it changes nothing and returns false.
  EXPECT_FALSE(model.setExpanded(model.rootAt(1), true));  // nothing to show
  EXPECT_EQ(structureChanges, 1);

  VNode* fifth = model.rootAt(4);
  // Reaching root 4 initialises it as expanded: its 5 children are created and a second structure
  // change is raised. Only rows up to the one reached are initialised, not the million.
  EXPECT_TRUE(fifth->isExpanded());
  EXPECT_EQ(model.childCount(fifth), 5u);
  EXPECT_EQ(structureChanges, 2);
  EXPECT_LT(rootInits, 10);
}

TEST(TreeModel, RowsPastTheLastReachedOneStayVirtualThroughAddsAndDeletes) {
  TreeModel model;
  model.OnInitNode = [](VNode*, VNode* node, InitFlags&) { node->data() = "v" + std::to_string(node->index()); };
  model.setRootNodeCount(1'000'000);
  // Slots are kept only up to the furthest row reached: none at first, and two after rootAt(1).
  EXPECT_TRUE(model.rootSlots().empty());  // nothing per row until a row is reached
  VNode* second = model.rootAt(1);
  EXPECT_EQ(model.rootSlots().size(), 2u);
  // An index equal to the root count is out of range and gives nullptr.
  EXPECT_EQ(model.rootAt(1'000'000), nullptr);
  EXPECT_TRUE(model.hasNextSibling(second));

  // Added after the virtual ones, deleted from among them: the count and the
  // indices follow, and the rows past the slots are still there.
  VNode* added = model.addChild(nullptr);
  EXPECT_EQ(model.rootNodeCount(), 1'000'001u);
  // A node added at the root level goes after all the virtual rows, so it gets index 1,000,000.
  EXPECT_EQ(added->index(), 1'000'000u);
  EXPECT_EQ(model.rootAt(1'000'000), added);
  model.deleteNode(model.rootAt(0));
  EXPECT_EQ(model.rootNodeCount(), 1'000'000u);
  EXPECT_EQ(second->index(), 0u);
  EXPECT_EQ(added->index(), 999'999u);
  EXPECT_FALSE(model.hasNextSibling(added));
  // Root 5 was never reached before the delete. It is initialised now with its new index, so its
  // data reads "v5".
  EXPECT_EQ(name(model.rootAt(5)), "v5");
  // Walking back from the added node reaches a virtual row without visiting the ones before it.
  EXPECT_EQ(model.getPrevious(added)->index(), 999'998u);
}

TEST(TreeModel, DeletingTellsTheOwnerBeforeFreeingChildrenFirst) {
  TreeModel model;
  std::vector<std::string> events;
  // One OnRemoving comes for the deleted node itself. Then OnFreeNode runs for each node in its
  // subtree, deepest children first and the node last.
  model.OnRemoving = [&](VNode* node) { events.push_back("removing " + name(node)); };
  model.OnFreeNode = [&](VNode* node) { events.push_back("free " + name(node)); };
  VNode* a = add(model, nullptr, "a");
  VNode* a1 = add(model, a, "a1");
  add(model, a1, "a1x");
  add(model, a, "a2");
  VNode* b = add(model, nullptr, "b");
  model.setSelected(a1, true);
  model.setSelected(b, true);
  model.setExpanded(a, true);

  model.deleteNode(a);
  EXPECT_EQ(events, (std::vector<std::string>{"removing a", "free a1x", "free a1", "free a2", "free a"}));
  // a1 was selected and goes with its subtree, so only b is left in the selection.
  EXPECT_EQ(model.selection(), (std::vector<VNode*>{b}));
  EXPECT_EQ(model.getFirst(), b);
  EXPECT_EQ(b->index(), 0u);

  // The last child gone, its parent has none and is closed.
  VNode* c = add(model, nullptr, "c");
  VNode* c1 = add(model, c, "c1");
  model.setExpanded(c, true);
  model.deleteNode(c1);
  EXPECT_FALSE(c->hasChildren());
  EXPECT_FALSE(c->isExpanded());

  events.clear();
  model.clear();
  // clear frees the remaining roots without raising OnRemoving. c1 is already gone, so only b and
  // c are freed.
  EXPECT_EQ(events, (std::vector<std::string>{"free b", "free c"}));
  EXPECT_TRUE(model.selection().empty());
  EXPECT_EQ(model.getFirst(), nullptr);
}

TEST(TreeModel, CollapsingTellsTheOwnerFirstAndExpandingAllReachesEveryLevel) {
  TreeModel model;
  VNode* a = add(model, nullptr, "a");
  VNode* a1 = add(model, a, "a1");
  add(model, a1, "a1x");
  std::vector<std::string> events;
  // OnCollapsing runs while the node is still expanded, which shows as "+", and before
  // OnExpandedChanged reports it closed.
  model.OnCollapsing = [&](VNode* node) { events.push_back("collapsing " + name(node) + (node->isExpanded() ? "+" : "-")); };
  model.OnExpandedChanged = [&](VNode* node, bool expanded) { events.push_back(name(node) + (expanded ? " open" : " closed")); };
  model.fullExpand();
  EXPECT_TRUE(a->isExpanded());
  EXPECT_TRUE(a1->isExpanded());
  EXPECT_TRUE(model.isVisible(model.getFirstChild(a1)));
  model.fullCollapse();
  // fullExpand opens parents before their children. fullCollapse closes the deepest first: a1,
  // then a.
  EXPECT_EQ(events, (std::vector<std::string>{"a open", "a1 open", "collapsing a1+", "a1 closed", "collapsing a+",
                                              "a closed"}));
  EXPECT_FALSE(model.isVisible(a1));
}

TEST(TreeModel, SortingIsStableOnEveryCreatedLevelAndRenumbers) {
  TreeModel model;
  for (const char* text : {"b2", "a1", "b1", "a2"}) add(model, nullptr, text);
  VNode* group = model.rootAt(0);
  for (const char* text : {"z", "x", "y"}) add(model, group, text);
  // Compares the first letter only: equal ones keep their order.
  auto byLetter = [](VNode* a, VNode* b) { return name(a)[0] - name(b)[0]; };
  model.sort(byLetter, SortDirection::Ascending);
  // The roots sort stably to a1 a2 b2 b1, with b2 before b1 as added. b2's children z x y become x
  // y z in the same pass.
  EXPECT_EQ(walk(model), "a1 a2 b2 x y z b1 ");
  for (uint32_t i = 0; i < model.rootNodeCount(); ++i) EXPECT_EQ(model.rootAt(i)->index(), i);
  model.sort(byLetter, SortDirection::Descending);
  // In descending order the ties still keep their added order: b2 before b1, and a1 before a2.
  EXPECT_EQ(walk(model), "b2 z y x b1 a1 a2 ");
}

TEST(TreeModel, SelectionReportsChanges) {
  TreeModel model;
  VNode* a = add(model, nullptr, "a");
  VNode* b = add(model, nullptr, "b");
  EXPECT_TRUE(model.setSelected(a, true));
  // setSelected returns whether anything changed. Selecting b keeps a selected, so several nodes
  // can be selected at once.
  EXPECT_FALSE(model.setSelected(a, true));
  EXPECT_TRUE(model.setSelected(b, true));
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(model.setSelected(a, false));
  EXPECT_EQ(model.selection(), (std::vector<VNode*>{b}));
  EXPECT_TRUE(model.clearSelection());
  EXPECT_FALSE(b->isSelected());
  // clearSelection returns true only when it unselected something.
  EXPECT_FALSE(model.clearSelection());
}

}  // namespace
}  // namespace ui
