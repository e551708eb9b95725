// The thumbprints of a large revocation list as the window meets them: the
// tree is shown at once with "computing...", a worker started after its paint
// puts the texts into the rows, and the dump and the rows agree on them. What
// reads the rows before the worker is done (a search over the tabs, Copy, the
// value editor) gets the texts, never the placeholder.

#include <gtest/gtest.h>

#include "crypto/base64.h"
#include "decoding/der_reader.h"
#include "documents/list_rows.h"
#include "documents/tab_rows.h"
#include "ui/clipboard.h"
#include "documents/list_thumbprints.h"
#include "support/large_list.h"
#include "support/viewer_window.h"

using namespace zentrova;
using namespace testing_support;

namespace {

std::wstring rowValue(TMainForm& form, const wchar_t* caption) {
  for (ui::VNode* node = form.CertVT.getFirst(); node; node = form.CertVT.getNextSibling(node)) {
    const TNodeRec* rec = form.CertVT.getData<TNodeRec>(node);
    if (rec && rec->Param == caption) return rec->Val;
  }
  return L"(no row)";
}

class ThumbprintsInWindow : public ListerWindowTest {
 protected:
  void SetUp() override {
    ListerWindowTest::SetUp();
    bytes = withLongSignature(fixtureBytes("crl_two_entries_reason.der"), kThumbprintsAtOnceBytes + 4096);
    path = folder.write("large.crl", std::string(bytes.begin(), bytes.end()));
  }
  // Two large lists in one PEM file: the second's tab is never shown.
  TMainForm* openTwoLists() {
    second = withLongSignature(fixtureBytes("crl_two_entries_reason.der"), kThumbprintsAtOnceBytes + 8192, 13);
    const auto twoPath = folder.write("two.pem", crypto::pemEncode("X509 CRL", bytes) +
                                                     crypto::pemEncode("X509 CRL", second));
    TMainForm* form = open(twoPath);
    if (form && form->CRLList.size() != 2) return nullptr;
    return form;
  }
  // The tree's row with the caption.
  ui::VNode* rowNode(TMainForm& form, const wchar_t* caption) {
    for (ui::VNode* node = form.CertVT.getFirst(); node; node = form.CertVT.getNextSibling(node)) {
      const TNodeRec* rec = form.CertVT.getData<TNodeRec>(node);
      if (rec && rec->Param == caption) return node;
    }
    return nullptr;
  }
  std::vector<uint8_t> bytes, second;
  std::filesystem::path path;
};

std::wstring withoutBlanks(std::wstring text) {
  std::erase(text, L' ');
  return text;
}

}  // namespace

TEST_F(ThumbprintsInWindow, ComputingUntilTheWorkerFillsTheRowsWithTheTextsOfADirectComputation) {
  TMainForm* form = open(path);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->CRLList.size(), 1u);
  EXPECT_EQ(rowValue(*form, kSHA1ThumbprintCaption), kComputing);
  EXPECT_EQ(rowValue(*form, kMD5ThumbprintCaption), kComputing);

  const ThumbprintTexts direct = ComputeThumbprintTexts(bytes);
  for (int i = 0; i < 500 && rowValue(*form, kMD5ThumbprintCaption) == kComputing; ++i) pumpFor(10);
  EXPECT_EQ(rowValue(*form, kSHA1ThumbprintCaption), direct.SHA1HASH);
  EXPECT_EQ(rowValue(*form, kMD5ThumbprintCaption), direct.MD5HASH);
  EXPECT_FALSE(form->CRLList[0]->Thumbprints.Pending());
  // A later fill shows the stored texts.
  form->ChooseTab(0);
  EXPECT_EQ(rowValue(*form, kSHA1ThumbprintCaption), direct.SHA1HASH);
}

TEST_F(ThumbprintsInWindow, ClosingWhileTheWorkerRunsIsImmediate) {
  TMainForm* form = open(path);
  ASSERT_NE(form, nullptr);
  pumpFor(30);  // the paint, then the timer that starts the worker
  ListCloseWindowImpl(window);
  pumpFor(20);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(moduleState().Windows.empty());
}

TEST_F(ThumbprintsInWindow, AnotherListTabsRowsAndTheSearchGetTheTextsNotThePlaceholder) {
  TMainForm* form = openTwoLists();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rowValue(*form, kSHA1ThumbprintCaption), kComputing);  // the shown list's first paint waits for nothing
  const ThumbprintTexts direct = ComputeThumbprintTexts(second);

  // The rows of the tab never shown, as the search and the dump build them.
  RowList rows;
  buildTabRows(rows, *form, 1, {.now = 0});
  const Row* sha1 = nullptr;
  rows.forEach([&](const Row& row, int) {
    if (row.Rec.Param == kSHA1ThumbprintCaption) sha1 = &row;
  });
  ASSERT_NE(sha1, nullptr);
  EXPECT_EQ(sha1->Rec.Val, direct.SHA1HASH);

  // The host's search for that thumbprint, typed without blanks, from the first tab.
  ASSERT_TRUE(form->Find(withoutBlanks(direct.MD5HASH), false, false, false));
  EXPECT_EQ(form->TabControl.selected(), 1);
  const TNodeRec* found = form->CertVT.getData<TNodeRec>(form->CertVT.focusedNode());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Param, kMD5ThumbprintCaption);
  EXPECT_EQ(found->Val, direct.MD5HASH);
}

TEST_F(ThumbprintsInWindow, CopyAndTheEditorOfAListOnDisplayGetTheTextsBeforeTheWorker) {
  TMainForm* form = open(path);
  ASSERT_NE(form, nullptr);
  const ThumbprintTexts direct = ComputeThumbprintTexts(bytes);
  ui::VNode* sha1 = rowNode(*form, kSHA1ThumbprintCaption);
  ASSERT_NE(sha1, nullptr);
  ASSERT_EQ(rowValue(*form, kSHA1ThumbprintCaption), kComputing);  // no message handled: no worker yet
  form->CertVT.setFocus(sha1, 1);
  form->mnCopyClick();
  EXPECT_EQ(ui::clipboardText(), direct.SHA1HASH);
  EXPECT_EQ(rowValue(*form, kMD5ThumbprintCaption), direct.MD5HASH);  // the tree shows them too

  // The editor, on a list whose texts are still pending.
  form = open(path);
  ASSERT_NE(form, nullptr);
  ui::VNode* md5 = rowNode(*form, kMD5ThumbprintCaption);
  ASSERT_NE(md5, nullptr);
  ASSERT_EQ(rowValue(*form, kMD5ThumbprintCaption), kComputing);
  ASSERT_TRUE(form->CertVT.editNode(md5, 1));
  EXPECT_EQ(rowValue(*form, kMD5ThumbprintCaption), direct.MD5HASH);
  HWND memo = FindWindowExW(form->CertVT.handle(), nullptr, L"Edit", nullptr);
  ASSERT_NE(memo, nullptr);
  wchar_t text[256] = {};
  GetWindowTextW(memo, text, 256);
  EXPECT_EQ(std::wstring(text), direct.MD5HASH);
  form->CertVT.cancelEditNode();
}
