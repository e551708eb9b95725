// The signature tab as the window meets it: the file hash check of a signed
// executable off the window's thread, once per window, closing at once while
// it runs, and the detached signature checked at show and after a file is
// chosen, also off the window's thread: "checking..." until the verdict, and
// "not checked" for a file that cannot be read.

#include <gtest/gtest.h>

#include "documents/sign.h"
#include "platform/crypt_handles.h"
#include "support/viewer_window.h"

using namespace zentrova;
using namespace testing_support;

namespace {

// The rows of a kind in the tree on display, as "value|description".
std::vector<std::wstring> shownRows(TMainForm& form, TNodeType type) {
  std::vector<std::wstring> out;
  for (ui::VNode* node = form.CertVT.getFirst(); node; node = form.CertVT.getNext(node)) {
    const TNodeRec* rec = form.CertVT.getData<TNodeRec>(node);
    if (rec && rec->NodeType == type) out.push_back(rec->Val + L"|" + rec->Descr);
  }
  return out;
}

class SignInWindow : public ListerWindowTest {
 protected:
  std::filesystem::path copy(const std::string& fixture, const std::string& as) {
    return folder.write(as, fixtureString(fixture));
  }
  // Pumps until the file hash check has its verdict.
  std::vector<std::wstring> finalHashCheck(TMainForm& form) {
    for (int i = 0; i < 1000 && form.Sign->WinTrustStatus == kChecking; ++i) pumpFor(10);
    return shownRows(form, ntWinTrustStatus);
  }
  // Pumps until the detached signature's check has put its result into the rows.
  void awaitDetachedCheck(TMainForm& form) {
    for (int i = 0; i < 1000 && !shownRows(form, ntVerifying).empty(); ++i) pumpFor(10);
  }
  // The host closes the window while worker runs: the window goes at once,
  // the worker soon after.
  template <typename HandOver>
  void closeWhileWorking(const std::weak_ptr<HandOver>& worker) {
    ListCloseWindowImpl(window);
    pumpFor(20);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(moduleState().Windows.empty());
    for (int i = 0; i < 500 && !worker.expired(); ++i) pumpFor(10);
    EXPECT_TRUE(worker.expired());
  }
};

}  // namespace

TEST_F(SignInWindow, SignedExecutableIsCheckedOnceAndShowsOk) {
  TMainForm* form = open(copy("pe_signed.exe", "signed.exe"));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Sign);
  // The first tab is the signature's; its fill started the check.
  EXPECT_TRUE(form->signTabShown());
  const auto worker = form->Sign->CheckWinTrust;
  EXPECT_FALSE(form->Sign->WinTrustStatus.empty());
  // Away and back while it may still run: no second worker.
  form->ChooseTab(1);
  form->ChooseTab(0);
  EXPECT_TRUE(form->Sign->CheckWinTrust == worker || form->Sign->CheckWinTrust == nullptr);
  EXPECT_EQ(finalHashCheck(*form), std::vector<std::wstring>{L"OK|"});
  form->ChooseTab(1);
  form->ChooseTab(0);
  EXPECT_EQ(shownRows(*form, ntWinTrustStatus), std::vector<std::wstring>{L"OK|"});
}

TEST_F(SignInWindow, OneChangedByteFailsTheHashCheck) {
  TMainForm* form = open(copy("pe_signed_changed_byte.exe", "changed.exe"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(finalHashCheck(*form), std::vector<std::wstring>{L"Failed|"});
}

TEST_F(SignInWindow, ResultWhileAnotherTabIsShownAppearsAtTheNextFill) {
  TMainForm* form = open(copy("pe_nested_signature.exe", "nested.exe"));
  ASSERT_NE(form, nullptr);
  form->ChooseTab(1);
  for (int i = 0; i < 1000 && form->Sign->WinTrustStatus == kChecking; ++i) pumpFor(10);
  EXPECT_EQ(form->Sign->WinTrustStatus, L"OK");
  EXPECT_TRUE(shownRows(*form, ntWinTrustStatus).empty());
  form->ChooseTab(0);
  EXPECT_EQ(shownRows(*form, ntWinTrustStatus), std::vector<std::wstring>{L"OK|"});
}

TEST_F(SignInWindow, ClosingAtOnceWhileTheCheckRunsIsImmediate) {
  // A larger image keeps the provider busy for a moment.
  std::string image = fixtureString("pe_signed.exe");
  const auto path = folder.write("large.exe", image);
  TMainForm* form = open(path);
  ASSERT_NE(form, nullptr);
  closeWhileWorking(std::weak_ptr<WinTrustHandOver>(form->Sign->CheckWinTrust));
}

TEST_F(SignInWindow, NoHashCheckForASignatureFile) {
  TMainForm* form = open(std::filesystem::path(ZENTROVA_FIXTURES) / "sign_one_signer_signing_time.p7s");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Sign->WinTrustStatus.empty());
  EXPECT_FALSE(form->Sign->CheckWinTrust);
  EXPECT_TRUE(shownRows(*form, ntWinTrustStatus).empty());
  EXPECT_EQ(shownRows(*form, ntVerified), std::vector<std::wstring>{L"Yes|"});
}

TEST_F(SignInWindow, DetachedSignatureIsCheckedAtShowWhenItsExtensionIsListed) {
  const auto data = copy("content.txt", "content.txt");
  copy("signed_rsa_detached.p7s", "content.txt.sig");
  TMainForm* form = open(folder.file("content.txt.sig"));
  ASSERT_NE(form, nullptr);
  // The window is there before the data file has been read.
  EXPECT_EQ(shownRows(*form, ntVerifying), std::vector<std::wstring>{std::wstring(kChecking) + L"|" + data.wstring()});
  awaitDetachedCheck(*form);
  EXPECT_EQ(shownRows(*form, ntVerified), std::vector<std::wstring>{L"Yes|" + data.wstring()});

  // "g" is a piece of the setting's "sig", not one of its items.
  copy("content.txt", "content.txt.txt");
  copy("signed_rsa_detached.p7s", "content.txt.g");
  form = open(folder.file("content.txt.g"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(shownRows(*form, ntDetached), std::vector<std::wstring>{L"detached|"});
}

TEST_F(SignInWindow, ChoosingTheRightAWrongAndAnUnreadableFile) {
  const auto right = copy("content.txt", "content.txt");
  const auto wrong = folder.write("other.txt", "not the signed bytes");
  copy("sign_detached_three_digests.p7s", "detached.p7s");
  TMainForm* form = open(folder.file("detached.p7s"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(shownRows(*form, ntDetached).size(), 3u);
  const auto verdicts = [&](const std::filesystem::path& file, TNodeType kind, const std::wstring& value) {
    SCOPED_TRACE(file.filename().string());
    form->VerifyDetachSign(file.wstring());
    form->fillShownTab();
    EXPECT_EQ(shownRows(*form, ntVerifying).size(), 3u);
    awaitDetachedCheck(*form);
    const std::wstring row = value + L"|" + file.wstring();
    EXPECT_EQ(shownRows(*form, kind), (std::vector<std::wstring>{row, row, row}));
  };
  verdicts(wrong, ntNotVerified, L"No");
  verdicts(right, ntVerified, L"Yes");
  // Gone, a folder, or held by another program: never "No", which would say
  // the file was changed.
  verdicts(folder.file("missing.txt"), ntNotChecked, kNotCheckedUnreadable);
  verdicts(folder.path(), ntNotChecked, kNotCheckedUnreadable);
  {
    platform::KernelHandle held(CreateFileW(right.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                            nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    verdicts(right, ntNotChecked, kNotCheckedUnreadable);
  }
  // The verdict of the last check stays through a tab change.
  form->ChooseTab(1);
  form->ChooseTab(0);
  const std::wstring row = std::wstring(kNotCheckedUnreadable) + L"|" + right.wstring();
  EXPECT_EQ(shownRows(*form, ntNotChecked), (std::vector<std::wstring>{row, row, row}));
}

TEST_F(SignInWindow, DetachedVerdictWhileAnotherTabIsShownAppearsAtTheNextFill) {
  const auto data = copy("content.txt", "content.txt");
  copy("signed_rsa_detached.p7s", "content.txt.p7s");
  TMainForm* form = open(folder.file("content.txt.p7s"));
  ASSERT_NE(form, nullptr);
  form->ChooseTab(1);
  for (int i = 0; i < 1000 && form->Sign->DetachedCheck == TSign::TDetachedCheck::Running; ++i) pumpFor(10);
  EXPECT_TRUE(shownRows(*form, ntVerified).empty());
  form->ChooseTab(0);
  EXPECT_EQ(shownRows(*form, ntVerified), std::vector<std::wstring>{L"Yes|" + data.wstring()});
}

TEST_F(SignInWindow, ClosingWhileADetachedCheckReadsItsFileIsImmediate) {
  // A data file large enough to be read in many pieces.
  folder.write("large.bin", std::string(48 << 20, 'z'));
  copy("signed_rsa_detached.p7s", "large.bin.p7s");
  TMainForm* form = open(folder.file("large.bin.p7s"));
  ASSERT_NE(form, nullptr);
  const std::weak_ptr<DetachedCheckHandOver> worker = form->Sign->CheckDetached;
  pumpFor(20);  // the paint, then the held-back work that starts the worker
  closeWhileWorking(worker);
}

TEST_F(SignInWindow, SignedCommandsAreOfferedByContent) {
  copy("signed_rsa_detached.p7s", "detached.p7s");
  TMainForm* form = open(folder.file("detached.p7s"));
  ASSERT_NE(form, nullptr);
  form->UpdateSignMenuItems();
  EXPECT_TRUE(form->mnSignedFile.visible);
  EXPECT_FALSE(form->mnSave.visible);
  form->ChooseTab(1);
  form->UpdateSignMenuItems();
  EXPECT_FALSE(form->mnSignedFile.visible);
  EXPECT_FALSE(form->mnSave.visible);

  form = open(std::filesystem::path(ZENTROVA_FIXTURES) / "signed_rsa_attached.p7s");
  ASSERT_NE(form, nullptr);
  form->UpdateSignMenuItems();
  EXPECT_FALSE(form->mnSignedFile.visible);
  EXPECT_TRUE(form->mnSave.visible);
}

TEST_F(SignInWindow, SavedContentReplacesAnExistingFileWhole) {
  TMainForm* form = open(std::filesystem::path(ZENTROVA_FIXTURES) / "signed_rsa_attached.p7s");
  ASSERT_NE(form, nullptr);
  const std::string content = fixtureString("content.txt");
  EXPECT_EQ(form->SaveSignedContent(folder.file("new.txt").wstring()), 0u);
  EXPECT_EQ(folder.read("new.txt"), content);
  // A longer file in the way is replaced, not overwritten in place.
  folder.write("existing.txt", std::string(4096, 'x'));
  EXPECT_EQ(form->SaveSignedContent(folder.file("existing.txt").wstring()), 0u);
  EXPECT_EQ(folder.read("existing.txt"), content);
  // A folder that does not exist: an error, and no stray file beside it.
  EXPECT_NE(form->SaveSignedContent(folder.file("missing").wstring() + L"\\out.txt"), 0u);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().filename().wstring().rfind(L"zen", 0), 0u) << entry.path();
}

TEST_F(SignInWindow, ManySignersShowTheFirstAtOnceAndTheRestWhenAskedOrIdle) {
  // 131 signers: the header and the first 100 groups come with the window.
  const auto file = copy("sign_repeated_signers.p7s", "many.p7s");
  TMainForm* form = open(file);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->signTabShown());
  EXPECT_EQ(form->CertVT.rootNodeCount(), 2u + 100u);
  // A search for the last signer finds it before the window had time to add it.
  EXPECT_EQ(ListSearchTextImpl(window, L"Signature 131", 0), 0);
  ASSERT_NE(form->CertVT.focusedNode(), nullptr);
  EXPECT_EQ(form->CertVT.getData<TNodeRec>(form->CertVT.focusedNode())->Param, L"Signature 131");
  EXPECT_EQ(form->CertVT.rootNodeCount(), 2u + 131u);

  // Another tab and back: the first piece again, and the rest once idle.
  form->ChooseTab(1);
  form->ChooseTab(0);
  EXPECT_EQ(form->CertVT.rootNodeCount(), 2u + 100u);
  for (int i = 0; i < 200 && form->CertVT.rootNodeCount() < 2u + 131u; ++i) pumpFor(10);
  EXPECT_EQ(form->CertVT.rootNodeCount(), 2u + 131u);

  // Select all selects every row, those still to come included.
  form->ChooseTab(1);
  form->ChooseTab(0);
  form->SelectAllRows();
  size_t rows = 0;
  for (ui::VNode* node = form->CertVT.getFirst(); node; node = form->CertVT.getNext(node)) ++rows;
  EXPECT_GE(rows, 2u + 131u * 9u);  // a group row, four fields, three attributes and the verdict at least
  EXPECT_EQ(static_cast<size_t>(SendMessageW(window, CellQueryMessage(), 3, 0)), rows);
}
