// The tree of a tab is the tab's row list: the window fills it from the same
// builder as the search and the dump, and a change to the document reaches the
// rows in place, leaving what the user opened alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/tab_rows.h"
#include "support/viewer_window.h"
#include "viewer/clock.h"

using namespace zentrova;
using namespace testing_support;

namespace {

// Walks the tree on display in order, one line per node, indented by the node's level and
// formatted exactly like builtLines, so the two vectors compare line by line. A node without a
// record still gives its indent-only line, so a stray node changes the count.
std::vector<std::wstring> treeLines(TMainForm& form) {
  std::vector<std::wstring> lines;
  for (ui::VNode* node = form.CertVT.getFirst(); node; node = form.CertVT.getNext(node)) {
    const TNodeRec* rec = form.CertVT.getData<TNodeRec>(node);
    std::wstring line(static_cast<size_t>(form.CertVT.nodeLevel(node)), L' ');
    if (rec) line += rec->Param + L"=" + rec->Val + L"|" + rec->Descr + L"|" + std::to_wstring(rec->NodeType);
    lines.push_back(line);
  }
  return lines;
}

// Builds the tab's rows fresh with the current local time and the given ShowSignValue. forEach
// hands each row its depth, which becomes the same leading spaces that treeLines derives from
// nodeLevel.
std::vector<std::wstring> builtLines(const TDocuments& documents, int32_t tab, bool showSignValue) {
  RowList rows;
  buildTabRows(rows, documents, tab, {.now = NowLocal(), .ShowSignValue = showSignValue});
  std::vector<std::wstring> lines;
  rows.forEach([&](const Row& row, int level) {
    lines.push_back(std::wstring(static_cast<size_t>(level), L' ') + row.Rec.Param + L"=" + row.Rec.Val + L"|" +
                    row.Rec.Descr + L"|" + std::to_wstring(row.Rec.NodeType));
  });
  return lines;
}

// Returns the first node, in display order, whose record has the given type, or nullptr. The
// callers assert the result before using it.
ui::VNode* nodeOfKind(TMainForm& form, TNodeType kind) {
  for (ui::VNode* node = form.CertVT.getFirst(); node; node = form.CertVT.getNext(node)) {
    const TNodeRec* rec = form.CertVT.getData<TNodeRec>(node);
    if (rec && rec->NodeType == kind) return node;
  }
  return nullptr;
}

class ShownRows : public ListerWindowTest {};

}  // namespace

TEST_F(ShownRows, EveryTabsTreeHoldsTheRowsOfItsBuilder) {
  for (const char* name : {"pem_bundle_cert_crl_pubkey.pem", "ctl_eleven_extensions.stl", "sign_repeated_signers.p7s",
                           "req_rsa2048_extension_request.der", "key_rsa2048_pkcs8.der"}) {
    SCOPED_TRACE(name);
    TMainForm* form = open(std::filesystem::path(ZENTROVA_FIXTURES) / name);
    ASSERT_NE(form, nullptr);
    // The number of tabs comes from the form's document counts, so every tab of each fixture is
    // compared, signature, certificate and list tabs alike.
    for (int32_t tab = 0; tab < tabCount(form->Counts()); ++tab) {
      SCOPED_TRACE(tab);
      form->ChooseTab(tab);
      // The tree may hold only the first part of a long tab at first. Completing the shown rows
      // makes the comparison see every row, not just that part.
      form->completeShownRows();
      // The form itself serves as the documents for the builder. It passes its own ShowSignValue,
      // so both sides render signature values the same way.
      EXPECT_EQ(treeLines(*form), builtLines(*form, tab, form->Settings.ShowSignValue));
    }
    DestroyWindow(window);
  }
}

TEST_F(ShownRows, AChangedDocumentReachesTheRowsInPlaceAndOpenedGroupsStayOpen) {
  TMainForm* form = open(std::filesystem::path(ZENTROVA_FIXTURES) / "ctl_eleven_extensions.stl");
  ASSERT_NE(form, nullptr);
  ui::VNode* collapsed = nodeOfKind(*form, ntCollapsedExt);
  ASSERT_NE(collapsed, nullptr);
  // A double click on the collapsed extensions row expands it in place: the same node gets the
  // eleven extension rows as children and becomes a general row.
  form->CertVTNodeDblClick(collapsed, 0);
  EXPECT_EQ(form->CertVT.childCount(collapsed), 11u);
  EXPECT_EQ(form->CertVT.getData<TNodeRec>(collapsed)->NodeType, ntGeneral);
  // After a refresh the node pointer is still valid. It keeps its eleven children, its caption and
  // its expanded state, so the rows were updated and not rebuilt.
  form->refreshShownRows();
  EXPECT_EQ(form->CertVT.childCount(collapsed), 11u);
  EXPECT_EQ(form->CertVT.getData<TNodeRec>(collapsed)->Param, L"Extensions");
  EXPECT_TRUE(collapsed->isExpanded());

  // A certificate's verdict arrives while a row has the focus: the row with
  // the verdict changes, the focus stays where it was.
  DestroyWindow(window);
  form = open(std::filesystem::path(ZENTROVA_FIXTURES) / "cert_rsa2048.der");
  ASSERT_NE(form, nullptr);
  ui::VNode* focused = form->CertVT.getFirst();
  // Focuses the first row in column 1, so the check after the refresh can tell whether the focus
  // moved.
  form->CertVT.setFocus(focused, 1);
  // Only the first certificate's trust status changes. The refresh must carry it to the ntTrusted
  // row without moving the focus set above.
  form->CertList[0]->TrustStatus = L"A verdict";
  form->refreshShownRows();
  EXPECT_EQ(form->CertVT.focusedNode(), focused);
  ui::VNode* trusted = nodeOfKind(*form, ntTrusted);
  ASSERT_NE(trusted, nullptr);
  EXPECT_EQ(form->CertVT.getData<TNodeRec>(trusted)->Val, L"A verdict");
}
