// Chain validation as the window meets it: one worker per certificate, started
// by the first fill, its result reaching the "Status" row only while that
// certificate is shown, and a window that closes at once while workers run.

#include <gtest/gtest.h>

#include "documents/trust_status.h"
#include "support/viewer_window.h"

using namespace zentrova;
using namespace testing_support;

namespace {

std::wstring statusRow(TMainForm& form) {
  for (ui::VNode* node = form.CertVT.getFirst(); node; node = form.CertVT.getNext(node)) {
    const TNodeRec* rec = form.CertVT.getData<TNodeRec>(node);
    if (rec && rec->NodeType == ntTrusted) return rec->Val;
  }
  return L"(no status row)";
}

class ValidationInWindow : public ListerWindowTest {
 protected:
  void SetUp() override {
    ListerWindowTest::SetUp();
    form = open(std::filesystem::path(ZENTROVA_FIXTURES) / "store_friendly_names.sst");
  }
  TMainForm* form = nullptr;
};

}  // namespace

TEST_F(ValidationInWindow, EachCertificateIsValidatedOnceWhenFirstShown) {
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->CertList.size(), 3u);
  TCert& first = *form->CertList[0];
  TCert& second = *form->CertList[1];
  // The first tab is filled at show; the others are not touched yet.
  EXPECT_FALSE(first.TrustStatus.empty());
  EXPECT_TRUE(second.TrustStatus.empty());

  // Away and straight back while the first may still run: no second worker.
  const auto worker = first.CheckPrc;
  form->ChooseTab(1);
  form->ChooseTab(0);
  EXPECT_TRUE(first.CheckPrc == worker || first.CheckPrc == nullptr);
  form->ChooseTab(1);
  form->ChooseTab(2);

  for (int i = 0; i < 400; ++i) {
    pumpFor(10);
    bool done = true;
    for (const auto& cert : form->CertList) done = done && cert->TrustStatus != kValidating;
    if (done) break;
  }
  for (const auto& cert : form->CertList) {
    EXPECT_NE(cert->TrustStatus, kValidating);
    EXPECT_FALSE(cert->TrustStatus.empty());
  }
  // The tab on display shows its final text; going back shows the stored one.
  EXPECT_EQ(statusRow(*form), form->CertList[2]->TrustStatus);
  form->ChooseTab(0);
  EXPECT_EQ(statusRow(*form), first.TrustStatus);
}

TEST_F(ValidationInWindow, ClosingWhileWorkersRunIsImmediate) {
  ASSERT_NE(form, nullptr);
  form->ChooseTab(1);
  form->ChooseTab(2);
  std::vector<std::weak_ptr<ValidationHandOver>> workers;
  for (const auto& cert : form->CertList) workers.push_back(cert->CheckPrc);
  ListCloseWindowImpl(window);
  pumpFor(20);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(moduleState().Windows.empty());
  // The workers end by themselves later, posting nothing anyone reads.
  for (int i = 0; i < 500; ++i) {
    bool running = false;
    for (const auto& w : workers) running = running || !w.expired();
    if (!running) break;
    pumpFor(10);
  }
  for (const auto& w : workers) EXPECT_TRUE(w.expired());
}
