// The host's search in a viewer window: the document on display from the
// focused cell, then the other tabs in order, a hit focused (tab switched,
// group expanded), nothing changed without a hit.

#include <gtest/gtest.h>

#include "support/viewer_window.h"

using namespace zentrova;
using testing_support::ListerWindowTest;

namespace {

constexpr int kFirstSearch = 0x01, kMatchCase = 0x02, kWholeWords = 0x04, kBackwards = 0x08;

struct Position {
  int tab, row, column;
  bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "tab " << p.tab << " row " << p.row << " column " << p.column;
}

class SearchInWindow : public ListerWindowTest {
 protected:
  void open(const char* fixture) {
    form = ListerWindowTest::open(std::filesystem::path(ZENTROVA_FIXTURES) / fixture);
    ASSERT_NE(form, nullptr) << fixture;
  }
  int search(const std::wstring& text, int flags = 0) { return ListSearchTextImpl(window, text.c_str(), flags); }
  // As the host asks for it.
  Position position() const {
    const auto ask = [this](WPARAM what) { return static_cast<int>(SendMessageW(window, CellQueryMessage(), what, 0)); };
    return {ask(0), ask(1), ask(2)};
  }
  const TNodeRec& focusedRow() const {
    static const TNodeRec none;
    const TNodeRec* rec = form->CertVT.getData<TNodeRec>(form->CertVT.focusedNode());
    return rec ? *rec : none;
  }

  TMainForm* form = nullptr;
};

// A request (tab 0: "Version"/"V1" at row 1, its public key in the last row,
// 7), a private key (tab 1) and the request's public key (tab 2, row 4).
constexpr char kRequestKeyAndPublicKey[] = "pem_public_key_rsa_key_request.pem";
// A leaf (tab 0) and a certificate (tab 1) whose issuer has an "OU" "Issuing
// Unit" (rows 8 and 10), with 301 subject rows (11, then "CN" at 12 and the
// "OU" rows "Row 000" to "Row 299" at 13 to 312) and then a
// hexadecimal extension value "5A E1 7C 3D 9B 42 86 F0" (row 317).
constexpr char kSecondCertWith300NameRows[] = "pem_second_cert_with_300_name_rows.pem";

}  // namespace

TEST_F(SearchInWindow, CaptionThenValueThenTheNextTabsWithoutWrapping) {
  open(kRequestKeyAndPublicKey);
  EXPECT_EQ(search(L"v", kFirstSearch), 0);  // flag 0x01 alone: forward, any case
  EXPECT_EQ(position(), (Position{0, 1, 0}));
  EXPECT_EQ(focusedRow().Param, L"Version");
  EXPECT_EQ(search(L"v"), 0);
  EXPECT_EQ(position(), (Position{0, 1, 1}));

  // From the value of the last row on to the next tab that holds the text.
  EXPECT_EQ(search(L"30 81 89 02"), 0);
  EXPECT_EQ(position(), (Position{0, 7, 1}));
  EXPECT_EQ(search(L"30 81 89 02"), 0);
  EXPECT_EQ(position(), (Position{2, 4, 1}));
  EXPECT_EQ(form->TabControl.selected(), 2);
  EXPECT_TRUE(form->CertVT.focusedNode()->isSelected());

  // Nothing after the last hit: no wrap-around, nothing moves.
  EXPECT_EQ(search(L"30 81 89 02"), 1);
  EXPECT_EQ(position(), (Position{2, 4, 1}));
  EXPECT_EQ(search(L"request", kMatchCase), 1);
  EXPECT_EQ(position(), (Position{2, 4, 1}));
}

TEST_F(SearchInWindow, BackwardsFromTheLastValueWithoutAFocus) {
  open(kRequestKeyAndPublicKey);
  ASSERT_EQ(form->CertVT.focusedNode(), nullptr);
  EXPECT_EQ(search(L"30818902", kBackwards), 0);
  EXPECT_EQ(position(), (Position{0, 7, 1}));
  EXPECT_EQ(search(L"V", kBackwards | kMatchCase), 0);
  EXPECT_EQ(position(), (Position{0, 1, 1}));
  EXPECT_EQ(search(L"V", kBackwards | kMatchCase), 0);
  EXPECT_EQ(position(), (Position{0, 1, 0}));
  EXPECT_EQ(search(L"V", kBackwards | kMatchCase), 1);  // no tab before the first
  EXPECT_EQ(position(), (Position{0, 1, 0}));
}

TEST_F(SearchInWindow, CaseAndWholeWords) {
  open(kRequestKeyAndPublicKey);
  EXPECT_EQ(search(L"REQUEST", kMatchCase), 1);
  EXPECT_EQ(form->CertVT.focusedNode(), nullptr);
  EXPECT_EQ(search(L"reques", kWholeWords), 1);
  EXPECT_EQ(search(L"request", kWholeWords), 0);
  EXPECT_EQ(position(), (Position{0, 0, 1}));
  EXPECT_EQ(search(L""), 1);
  EXPECT_EQ(position(), (Position{0, 0, 1}));
}

TEST_F(SearchInWindow, HexadecimalDigitsPastRow256OfAnotherTab) {
  open(kSecondCertWith300NameRows);
  // Cut through bytes the digits have digits beside them: not a whole word.
  EXPECT_EQ(search(L"ae17c3d9", kWholeWords), 1);
  EXPECT_EQ(form->TabControl.selected(), 0);
  EXPECT_EQ(search(L"ae17c3d9"), 0);
  EXPECT_EQ(position(), (Position{1, 317, 1}));
  EXPECT_EQ(focusedRow().Val, L"5A E1 7C 3D 9B 42 86 F0");

  form->ChooseTab(0);
  EXPECT_EQ(search(L"e17c3d9b", kWholeWords), 0);  // whole bytes
  EXPECT_EQ(position(), (Position{1, 317, 1}));
}

TEST_F(SearchInWindow, UnderTheIssuerOfAnotherTabAndInACollapsedGroup) {
  open(kSecondCertWith300NameRows);
  EXPECT_EQ(search(L"issuing unit"), 0);
  EXPECT_EQ(position(), (Position{1, 8, 1}));
  EXPECT_EQ(focusedRow().Param, L"Issuer");
  EXPECT_EQ(search(L"issuing unit"), 0);
  EXPECT_EQ(position(), (Position{1, 10, 1}));
  EXPECT_EQ(focusedRow().Val, L"Issuing Unit");

  // The user collapses the subject's group; a hit inside opens it again.
  ui::VNode* subject = form->CertVT.getNext(form->CertVT.focusedNode());
  ASSERT_EQ(form->CertVT.getData<TNodeRec>(subject)->Param, L"Subject");
  form->CertVT.collapse(subject);
  EXPECT_EQ(search(L"Row 150", kWholeWords | kMatchCase), 0);
  EXPECT_EQ(position(), (Position{1, 11, 1}));  // the subject's own value first
  EXPECT_EQ(search(L"Row 150", kWholeWords | kMatchCase), 0);
  EXPECT_EQ(position(), (Position{1, 163, 1}));
  EXPECT_TRUE(subject->isExpanded());
  EXPECT_TRUE(form->CertVT.isVisible(form->CertVT.focusedNode()));
}

// With the signature values shown, another tab's rows are searched as its
// fill shows them: a trust list's "Verified" row comes after the value row.
TEST_F(SearchInWindow, AnotherTabsSignerGroupWithTheSignatureValueShown) {
  folder.write("Zentrova.ini", "[Main]\r\nShowSignValue=1\r\n");
  open("ctl_pkcs7_layout.stl");  // the trust list, then its two certificates
  ASSERT_TRUE(form->Settings.ShowSignValue);
  form->ChooseTab(1);
  EXPECT_EQ(search(L"Verified", kBackwards | kMatchCase | kWholeWords), 0);
  EXPECT_EQ(position().tab, 0);
  EXPECT_EQ(focusedRow().Param, L"Verified");
  EXPECT_EQ(focusedRow().Val, L"Yes");
}

TEST_F(SearchInWindow, AHandleOfNoViewerWindowFindsNothing) {
  open(kRequestKeyAndPublicKey);
  EXPECT_EQ(ListSearchTextImpl(lister, L"request", 0), 1);
  EXPECT_EQ(ListSearchTextImpl(nullptr, L"request", 0), 1);
  EXPECT_EQ(ListSearchTextImpl(window, nullptr, 0), 1);
  EXPECT_EQ(form->CertVT.focusedNode(), nullptr);
}
