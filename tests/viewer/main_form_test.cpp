/*
 * Tests the viewer's window lifecycle through the Lister entry points: ListLoadImpl creates a form
 * as a child of a host window, ListCloseWindowImpl marks it Released, and the thread's message
 * loop then destroys it, while moduleState().Windows tracks every form. The fixture points the
 * settings file into a temporary folder and installs a loader that yields one parsed certificate
 * per file. TearDown finalizes the module and restores the real loader. ListerWindow stands in for
 * the host and records the key-downs the form passes on. Further tests cover the detect string,
 * reading settings at load and writing them on close, and mouse wheel routing over the tab row.
 */
#include "viewer/main_form.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"
#include "viewer/lister_api.h"
#include "viewer/module_state.h"

using namespace zentrova;
using testing_support::TempFolder;

namespace {

// A stand-in Lister window that records the keys posted to it.
class ListerWindow {
 public:
  ListerWindow() {
    // The class is registered only once per process through this static initializer, and later
    // instances reuse it; the atom is kept only to force that single run.
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &ListerWindow::proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"ZentrovaTestLister";
      return RegisterClassW(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExW(0, L"ZentrovaTestLister", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    // Storing the instance pointer here lets proc find it. Any message sent during
    // CreateWindowExW, before this line, sees null user data and gets default handling.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~ListerWindow() { DestroyWindow(hwnd_); }
  HWND handle() const { return hwnd_; }
  // Pumps first so that keys posted to the window are dispatched into keys_ before they are handed
  // over; exchange leaves keys_ empty for the next call.
  std::vector<WPARAM> takeKeys() {
    pump();
    return std::exchange(keys_, {});
  }
  // Dispatches every queued message for the thread, not only this window's. The tests use it to
  // let a deferred release run and to collect posted keys.
  static void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ListerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Only key-downs are recorded and swallowed. Every other message takes default handling.
    if (self && message == WM_KEYDOWN) {
      self->keys_.push_back(wParam);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  HWND hwnd_ = nullptr;
  std::vector<WPARAM> keys_;
};

std::vector<uint8_t> testCertificate() {
  // A missing fixture file gives an empty vector rather than an error here.
  std::ifstream in(std::string(ZENTROVA_FIXTURES) + "/cert_rsa2048.der", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads one certificate document whatever the file holds, or nothing for a
// file whose name says so.
void fakeLoader(TDocuments& form, const PasswordPrompt&, bool) {
  // Only the name is looked at and the file is never opened, so the tests need not create their
  // files.
  if (form.FileName.find(L"empty") != std::wstring::npos) throw SilentAbort();
  form.CertList.push_back(std::make_unique<TCert>(crypto::parseCertificate(testCertificate())));
}

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any load because forms read the settings when they are constructed and write them
    // when they close.
    moduleState().SettingsFileName = folder.file("Zentrova.ini");
    TMainForm::SetLoaderForTesting(&fakeLoader);
  }
  void TearDown() override {
    // Runs while folder and lister still exist, since members are destroyed only after TearDown
    // returns.
    finalizeModule();
    TMainForm::SetLoaderForTesting(nullptr);
  }
  TempFolder folder;
  // Declared after folder, so this window is destroyed before the temporary folder.
  ListerWindow lister;
};

}  // namespace

TEST_F(MainFormTest, SameFileTwiceGivesTwoWindowsAndClosingOneLeavesTheOther) {
  const std::wstring file = folder.file("a.cer").wstring();
  HWND first = ListLoadImpl(lister.handle(), file.c_str());
  // The same path loaded twice gives a second form; forms are not shared per file.
  HWND second = ListLoadImpl(lister.handle(), file.c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(GetParent(first), lister.handle());
  EXPECT_TRUE(GetWindowLongPtrW(first, GWL_STYLE) & WS_VISIBLE);

  ListCloseWindowImpl(first);
  EXPECT_EQ(FindMainFormByHandle(first), nullptr);
  EXPECT_NE(FindMainFormByHandle(second), nullptr);
  // The release is deferred to the host's loop; until then the module still owns it.
  EXPECT_TRUE(IsWindow(first));
  // Both entries stay in the list until the pump; index 0 is the closed form.
  ASSERT_EQ(moduleState().Windows.size(), 2u);
  EXPECT_EQ(moduleState().Windows[0].state, WindowState::Released);
  EXPECT_EQ(moduleState().Windows[1].state, WindowState::Open);
  ListerWindow::pump();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(second));
  EXPECT_EQ(moduleState().Windows.size(), 1u);

  // A handle whose form is already released is ignored.
  ListCloseWindowImpl(first);  // no longer open: nothing happens
  ListCloseWindowImpl(second);
  ListerWindow::pump();
  EXPECT_TRUE(moduleState().Windows.empty());
}

TEST_F(MainFormTest, FileWithoutDocumentsGivesNoWindowAndNoSettingsWrite) {
  const std::wstring file = folder.file("empty.bin").wstring();
  // The loader's SilentAbort gives a null handle and leaves no child window under the Lister.
  EXPECT_EQ(ListLoadImpl(lister.handle(), file.c_str()), nullptr);
  EXPECT_EQ(FindWindowExW(lister.handle(), nullptr, nullptr, nullptr), nullptr);
  EXPECT_TRUE(moduleState().Windows.empty());
  // Nothing was closed, so no settings file is written.
  EXPECT_FALSE(std::filesystem::exists(folder.file("Zentrova.ini")));
}

TEST_F(MainFormTest, ClosingWritesTheSettingsFile) {
  const std::wstring file = folder.file("a.cer").wstring();
  HWND window = ListLoadImpl(lister.handle(), file.c_str());
  ASSERT_NE(window, nullptr);
  ListCloseWindowImpl(window);
  ListerWindow::pump();
  const std::string text = folder.read("Zentrova.ini");
  EXPECT_NE(text.find("Colorize=1\r\n"), std::string::npos);
  // Settings are saved on close with CRLF line ends, and MainFontName is the first key under
  // [Main].
  EXPECT_NE(text.find("[Main]\r\nMainFontName="), std::string::npos);
}

TEST_F(MainFormTest, DestroyingTheListerWindowFreesTheViewer) {
  ListerWindow other;
  const std::wstring file = folder.file("a.cer").wstring();
  HWND window = ListLoadImpl(other.handle(), file.c_str());
  ASSERT_NE(window, nullptr);
  // Destroying the parent takes the child viewer with it. The module drops the form and its list
  // entry at once, without a pump.
  DestroyWindow(other.handle());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(FindMainFormByHandle(window), nullptr);
  EXPECT_TRUE(moduleState().Windows.empty());
}

// The host's Lister goes while ListLoadW's password prompt is up (the host
// quits, or its user closes the Lister): the only close a host can make before
// it has the viewer's handle.
HWND listerToClose = nullptr;
void CALLBACK closeListerAtPrompt(HWND, UINT, UINT_PTR, DWORD) {
  // Fires every 20 ms and acts only once a visible dialog of class #32770 titled "Password"
  // exists.
  HWND prompt = FindWindowW(L"#32770", L"Password");
  if (prompt && IsWindowVisible(prompt) && IsWindow(listerToClose)) DestroyWindow(listerToClose);
}

TEST_F(MainFormTest, ListerClosedAtThePasswordPromptGivesNoWindow) {
  TMainForm::SetLoaderForTesting(nullptr);  // the real loader, which asks
  ListerWindow other;
  listerToClose = other.handle();
  // A thread timer with no window is dispatched by whatever loop runs, including the prompt's
  // modal loop, so the callback runs while ListLoadImpl is blocked.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &closeListerAtPrompt);
  const std::wstring file = std::filesystem::path(std::string(ZENTROVA_FIXTURES) + "/pfx_aes256_sha256_rsa.pfx").wstring();
  HWND window = ListLoadImpl(other.handle(), file.c_str());
  KillTimer(nullptr, timer);
  EXPECT_FALSE(IsWindow(other.handle()));
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(moduleState().Windows.empty());
  // The prompt does not outlive its Lister.
  EXPECT_EQ(FindWindowW(L"#32770", L"Password"), nullptr);
  // The next Lister opens files as before.
  TMainForm::SetLoaderForTesting(&fakeLoader);
  EXPECT_NE(ListLoadImpl(lister.handle(), folder.file("a.cer").wstring().c_str()), nullptr);
}

TEST_F(MainFormTest, ForwardsHostKeysToTheLister) {
  const std::wstring file = folder.file("a.cer").wstring();
  HWND window = ListLoadImpl(lister.handle(), file.c_str());
  ASSERT_NE(window, nullptr);
  TMainForm* form = FindMainFormByHandle(window);
  ASSERT_NE(form, nullptr);
  lister.takeKeys();

  // Pairs of a key and whether the form passes it on to the host: '1', '5', '8', 'F', F3 and F7
  // are passed on; '9', '0', 'G', F4 and the down arrow are not.
  const std::vector<std::pair<WPARAM, bool>> cases = {
      {'1', true}, {'5', true}, {'8', true}, {'9', false}, {'0', false}, {'F', true},
      {'G', false}, {VK_F3, true}, {VK_F7, true}, {VK_F4, false}, {VK_DOWN, false},
  };
  for (const auto& [key, forwarded] : cases) {
    form->FormKeyDown(key);
    const auto keys = lister.takeKeys();
    EXPECT_EQ(keys.size(), forwarded ? 1u : 0u) << key;
    // The guard stops an empty vector from being indexed when the size check has already failed.
    if (forwarded && !keys.empty()) {
      EXPECT_EQ(keys[0], key);
    }
  }
  // Modifiers do not matter: the host sees the key whatever is held.
  BYTE state[256];
  // A held Ctrl is faked through the thread's keyboard state and restored right after the call, so
  // later checks see the real state.
  GetKeyboardState(state);
  BYTE withCtrl[256];
  std::copy(std::begin(state), std::end(state), withCtrl);
  withCtrl[VK_CONTROL] = 0x80;
  SetKeyboardState(withCtrl);
  form->FormKeyDown('F');
  SetKeyboardState(state);
  EXPECT_EQ(lister.takeKeys(), std::vector<WPARAM>{'F'});

  form->FormKeyDown(VK_ESCAPE);
  EXPECT_EQ(lister.takeKeys(), std::vector<WPARAM>{VK_ESCAPE});
  // With CanCloseOnEsc cleared, Escape is no longer passed on to the host.
  form->CanCloseOnEsc = false;  // as while the value editor is open
  form->FormKeyDown(VK_ESCAPE);
  EXPECT_TRUE(lister.takeKeys().empty());
}

TEST_F(MainFormTest, KeysReachTheFormThroughTheFocusedControl) {
  const std::wstring file = folder.file("a.cer").wstring();
  HWND window = ListLoadImpl(lister.handle(), file.c_str());
  TMainForm* form = FindMainFormByHandle(window);
  ASSERT_NE(form, nullptr);
  lister.takeKeys();
  // Sending the key to the tab control rather than to the form checks that a focused child passes
  // keys up to the form's handler.
  SendMessageW(form->TabControl.handle(), WM_KEYDOWN, VK_F3, 0);
  EXPECT_EQ(lister.takeKeys(), std::vector<WPARAM>{VK_F3});
}

TEST_F(MainFormTest, SettingsAreReadAtConstruction) {
  // Written before the load because the form reads its settings only at construction.
  folder.write("Zentrova.ini", "[Main]\r\nFontSize=14\r\nColorize=0\r\n");
  const std::wstring file = folder.file("a.cer").wstring();
  HWND window = ListLoadImpl(lister.handle(), file.c_str());
  TMainForm* form = FindMainFormByHandle(window);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Settings.FontSize, 14);
  EXPECT_FALSE(form->Settings.Colorize);
  // With Colorize=0 the tab control is not owner-drawn.
  EXPECT_FALSE(form->TabControl.ownerDraw());
}

TEST(DetectString, IsCutToTheBufferAndAlwaysTerminated) {
  // 199 characters plus the terminator exactly fill the 200-byte buffer used below.
  EXPECT_EQ(std::strlen(kDetectString), 199u);
  char small[10];
  std::memset(small, 'x', sizeof small);
  // With 10 bytes, 9 characters fit and the tenth byte becomes the terminator, which cuts the
  // string right after EXT="CER".
  ListGetDetectStringImpl(small, 10);
  EXPECT_STREQ(small, "EXT=\"CER\"");
  std::vector<char> large(200, 'x');
  ListGetDetectStringImpl(large.data(), 200);
  EXPECT_STREQ(large.data(), kDetectString);
}

TEST_F(MainFormTest, WheelOverTheTabRowScrollsTheTabsNotTheTree) {
  ListerWindow narrow;
  // At 160 pixels wide, six tabs overflow and the tab control shows its up-down arrows.
  MoveWindow(narrow.handle(), 0, 0, 160, 300, FALSE);
  // Calling fakeLoader six times gives the form six certificate tabs.
  TMainForm::SetLoaderForTesting([](TDocuments& documents, const PasswordPrompt& prompt, bool) {
    for (int i = 0; i < 6; ++i) fakeLoader(documents, prompt, false);
  });
  const std::wstring file = folder.file("many.cer").wstring();
  HWND window = ListLoadImpl(narrow.handle(), file.c_str());
  TMainForm* form = FindMainFormByHandle(window);
  ASSERT_NE(form, nullptr);
  HWND upDown = FindWindowExW(form->TabControl.handle(), nullptr, L"msctls_updown32", nullptr);
  ASSERT_NE(upDown, nullptr) << "six tabs in 160 pixels need the scroll arrows";
  auto position = [upDown] { return static_cast<int>(SendMessageW(upDown, UDM_GETPOS32, 0, 0)); };

  // Client point (20, 5) lies in the tab row at the top of the tab control.
  POINT inTabRow{20, 5};
  ClientToScreen(form->TabControl.handle(), &inTabRow);
  SetCursorPos(inTabRow.x, inTabRow.y);
  // A true result means the form handled the wheel itself.
  EXPECT_TRUE(form->FormMouseWheel(-120));  // towards the user: one tab on
  EXPECT_EQ(position(), 1);
  EXPECT_TRUE(form->FormMouseWheel(120));
  EXPECT_EQ(position(), 0);

  RECT tree{};
  GetWindowRect(form->CertVT.handle(), &tree);
  SetCursorPos(tree.left + 20, tree.top + 40);
  // Over the tree the form leaves the wheel unhandled, and the tab position stays at 0.
  EXPECT_FALSE(form->FormMouseWheel(-120));
  EXPECT_EQ(position(), 0);
}
