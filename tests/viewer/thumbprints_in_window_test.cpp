// The thumbprints of a large revocation list as the window meets them: the
// tree is shown at once with "computing...", a worker started after its paint
// puts the texts into the rows, and the dump and the rows agree on them.

#include <gtest/gtest.h>

#include "decoding/der_reader.h"
#include "documents/list_rows.h"
#include "documents/list_thumbprints.h"
#include "support/viewer_window.h"

using namespace zentrova;
using namespace testing_support;

namespace {

void appendHeader(std::vector<uint8_t>& out, uint8_t tag, size_t length) {
  out.push_back(tag);
  out.push_back(0x83);  // lengths here stay below 16 MB
  out.push_back(static_cast<uint8_t>(length >> 16));
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.push_back(static_cast<uint8_t>(length));
}

// The list with a signature value of the given size: a list past the size
// whose thumbprints are computed at once, without a large fixture.
std::vector<uint8_t> withLongSignature(const std::vector<uint8_t>& der, size_t size) {
  asn::DerReader outer(der);
  asn::DerReader list = outer.readSequence();
  const asn::Element tbs = list.read();
  const asn::Element algorithm = list.read();
  std::vector<uint8_t> body(tbs.whole.begin(), tbs.whole.end());
  body.insert(body.end(), algorithm.whole.begin(), algorithm.whole.end());
  appendHeader(body, asn::kTagBitString, size + 1);
  body.push_back(0);
  for (size_t i = 0; i < size; ++i) body.push_back(static_cast<uint8_t>(i * 7));
  std::vector<uint8_t> out;
  appendHeader(out, asn::kTagSequence, body.size());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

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
  std::vector<uint8_t> bytes;
  std::filesystem::path path;
};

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
